/* Every extractor and unformatted read of istream over random bytes,
 * through an istringstream or a buffer that refuses put-back.
 *
 * Input: byte 0 gives the number of operations (up to 31) and, in its top
 * three bits, the buffer (0 to 3 an istringstream, 4 one without a get
 * area, 5 to 7 chunks of 1 to 3 characters whose uflow leaves no put-back
 * room), then two bytes per operation (which, and an argument), then the
 * text. After each operation: no bit is ever cleared and badbit never set;
 * eofbit only when nothing is left; the width only changes by setw; a
 * stream that was not good gives up no character, leaves its targets alone
 * (a string is emptied) and gains failbit where ws, a number or an
 * unformatted read runs; a good one takes exactly the white space, the
 * token or the line the rules say, stores what it took, sets failbit only
 * for a reason and converts numbers as the C library does; gcount is what
 * an unformatted read took, and the formatted ones leave it alone. */
#include <ctype.h>
#include <errno.h>
#include <limits.h>
#include <math.h>
#include <stdlib.h>
#include <string.h>

#include <brisk/sstream.h>
#include "fuzz/fuzz.h"

namespace {

enum {
  CHAR, SCHAR, UCHAR, SHORT, USHORT, INT, UINT, LONG, ULONG, LLONG, ULLONG, FLOAT, DOUBLE,
  LDOUBLE, STRING, CSTRING, CARRAY, WS, SETW, CLEAR, BASE, GETLINE_STRING, GETLINE_ARRAY,
  GET_ARRAY, GET, GET_CHAR, READ, IGNORE, PEEK, SENTRY, KINDS
};

enum { MAX_TEXT = 400, ARRAY = 8 };

const unsigned int bad = ios::badbit, eof = ios::eofbit, fail = ios::failbit;

/* The buffers other than the istringstream's: the text in chunks of k
 * characters in an area that starts at each chunk's first (k = 0: no area
 * at all, one character per uflow); uflow takes the next chunk's first
 * character and leaves only the rest in the area. pbackfail refuses. */
struct chunked : streambuf {
  const char* text;
  unsigned int n, k, base = 0, pos = 0;
  char area[4];
  chunked(const char* s, unsigned int len, unsigned int chunk) : text(s), n(len), k(chunk) {}
  unsigned int taken() const { return k ? base + static_cast<unsigned int>(gptr - eback) : pos; }
  void refill(unsigned int from) {
    unsigned int m = from >= n ? 0 : n - from < k ? n - from : k;
    memcpy(area, text + from, m);
    base = from;
    setg(area, area, area + m);
  }
  int underflow() override {
    if (!k) return pos < n ? static_cast<unsigned char>(text[pos]) : EOF;
    if (gptr == egptr) refill(taken());
    return gptr < egptr ? static_cast<unsigned char>(*gptr) : EOF;
  }
  int uflow() override {
    if (!k) return pos < n ? static_cast<unsigned char>(text[pos++]) : EOF;
    if (gptr < egptr) return static_cast<unsigned char>(*gptr++);
    unsigned int at = taken();
    if (at >= n) return EOF;
    refill(at + 1);
    return static_cast<unsigned char>(text[at]);
  }
};

/* The stream under test and how much of its text is left. */
struct stream {
  istream& is;
  unsigned int n;
  chunked* own; /* null for the istringstream */
  unsigned int left() const {
    if (own) return n - own->taken();
    int k = is.rdbuf()->in_avail();
    return k > 0 ? static_cast<unsigned int>(k) : 0;
  }
};

bool space(char c) { return isspace(static_cast<unsigned char>(c)) != 0; }

/* Where the stream stands in the text, and the token the rules see there. */
struct place {
  const char* text;
  unsigned int n;
  unsigned int pos;  /* next character */
  unsigned int start; /* first character after the white space */
  unsigned int full;  /* length of the white-space delimited token there */

  place(const char* t, unsigned int len, unsigned int at) : text(t), n(len), pos(at), start(at), full(0) {
    while (start < n && space(text[start])) ++start;
    while (start + full < n && !space(text[start + full])) ++full;
  }
  bool at_end() const { return start == n; }
  unsigned int take(unsigned int bound) const { return full < bound ? full : bound; }
  /* Taking `take` characters met the end of input (and so set eofbit). */
  bool meets_end(unsigned int bound) const { return start + take(bound) == n && take(bound) < bound; }
};

/* The outcome of an operation on a good stream that reads a token of at
 * most `bound` characters: consumption and eofbit. */
const char* token_taken(const place& p, unsigned int bound, unsigned int used, unsigned int state) {
  if (p.at_end()) {
    if (used != p.n - p.pos) return "the white space before the end was not all taken";
    return (state & (eof | fail)) == (eof | fail) ? nullptr : "no token, but not eofbit and failbit";
  }
  if (used != p.start - p.pos + p.take(bound)) return "did not take the white space and the token";
  if (((state & eof) != 0) != p.meets_end(bound)) return "eofbit does not match the end of input";
  return nullptr;
}

template <class T>
bool same_value(T a, T b) {
  return a == b || (a != a && b != b);
}

/* Numeric extraction into T: token buffer size, conversion, range. */
template <class T>
struct number;

/* Integers: the C conversion of a whole token, clamped to T; whether it
 * fits. -k for an unsigned T is 2^bits - k, as the C conversion gives for
 * its own width, as long as k fits. */
template <class T, long long LO, long long HI>
struct signed_integer {
  static unsigned int size() { return sizeof(T) > 4 ? 32 : 16; }
  static bool convert(const char* tok, int base, T& v, bool& fits) {
    char* end;
    errno = 0;
    long long r = strtoll(tok, &end, base);
    fits = errno != ERANGE && r >= LO && r <= HI;
    v = static_cast<T>(r < LO ? LO : r > HI ? HI : r);
    return *tok && *end == 0;
  }
};
template <class T, unsigned long long HI>
struct unsigned_integer {
  static unsigned int size() { return sizeof(T) > 4 ? 32 : 16; }
  static bool convert(const char* tok, int base, T& v, bool& fits) {
    char* end;
    errno = 0;
    unsigned long long r = strtoull(tok, &end, base);
    fits = errno != ERANGE && (r <= HI || (tok[0] == '-' && 0 - r <= HI));
    v = static_cast<T>(fits ? r : HI);
    return *tok && *end == 0;
  }
};
template <> struct number<short> : signed_integer<short, SHRT_MIN, SHRT_MAX> {};
template <> struct number<unsigned short> : unsigned_integer<unsigned short, USHRT_MAX> {};
template <> struct number<int> : signed_integer<int, INT_MIN, INT_MAX> {};
template <> struct number<unsigned int> : unsigned_integer<unsigned int, UINT_MAX> {};
template <> struct number<long> : signed_integer<long, LONG_MIN, LONG_MAX> {};
template <> struct number<unsigned long> : unsigned_integer<unsigned long, ULONG_MAX> {};
template <> struct number<long long> : signed_integer<long long, LLONG_MIN, LLONG_MAX> {};
template <> struct number<unsigned long long> : unsigned_integer<unsigned long long, ULLONG_MAX> {};

template <class T>
struct floating {
  static bool convert_with(const char* tok, T& v, bool& fits, T (*f)(const char*, char**)) {
    char* end;
    errno = 0;
    v = f(tok, &end);
    fits = !(errno == ERANGE && isinf(v));
    return *tok && *end == 0;
  }
};
template <> struct number<float> : floating<float> {
  static unsigned int size() { return 32; }
  static bool convert(const char* t, int, float& v, bool& fits) { return convert_with(t, v, fits, strtof); }
};
template <> struct number<double> : floating<double> {
  static unsigned int size() { return 64; }
  static bool convert(const char* t, int, double& v, bool& fits) { return convert_with(t, v, fits, strtod); }
};
template <> struct number<long double> : floating<long double> {
  static unsigned int size() { return 64; }
  static bool convert(const char* t, int, long double& v, bool& fits) { return convert_with(t, v, fits, strtold); }
};

int base_of(unsigned int flags) { return flags & ios::oct ? 8 : flags & ios::hex ? 16 : 10; }

template <class T>
const char* numeric(stream& st, const place& p, unsigned int s0, unsigned int w0) {
  istream& is = st.is;
  const T sentinel = static_cast<T>(77);
  T v = sentinel;
  unsigned int before = st.left();
  is >> v;
  unsigned int s1 = is.rdstate(), used = before - st.left();
  if (s0) {
    if (s1 != (s0 | fail)) return "numeric extractor on a stream that was not good: not failbit";
    return same_value(v, sentinel) ? nullptr : "a numeric target changed on a stream that was not good";
  }
  unsigned int size = number<T>::size();
  bool by_width = w0 >= 1 && w0 < size;
  unsigned int bound = by_width ? w0 : size - 1;
  if (const char* e = token_taken(p, bound, used, s1)) return e;
  if (p.at_end()) return same_value(v, T(0)) ? nullptr : "an empty token did not store 0";
  char tok[64];
  unsigned int k = p.take(bound);
  memcpy(tok, p.text + p.start, k);
  tok[k] = 0;
  /* A NUL byte is part of the token: the conversion stops before it, so the
   * token is not whole. */
  if (strlen(tok) != k) return (s1 & fail) ? nullptr : "a token with a NUL byte in it passed";
  bool cut = k < p.full && !by_width;
  T m;
  bool fits;
  bool whole = number<T>::convert(tok, base_of(is.flags()), m, fits);
  bool reason = cut || !whole || !fits;
  if (!(s1 & fail)) {
    if (reason) return "a number that is cut, not whole or out of range passed";
    return same_value(v, m) ? nullptr : "the value is not the C conversion of the token";
  }
  if (!reason) return "failbit on a whole number in range";
  if (whole && !fits && !same_value(v, m)) return "out of range, but not the limit stored";
  return nullptr;
}

/* char, signed char, unsigned char: ws, then one character. */
template <class C>
const char* character(stream& st, const place& p, unsigned int s0) {
  istream& is = st.is;
  C c = static_cast<C>(0x5A);
  unsigned int before = st.left();
  is >> c;
  unsigned int s1 = is.rdstate(), used = before - st.left();
  if (s0) {
    if (s1 != (s0 | fail)) return "char extractor on a stream that was not good: not failbit";
    return c == static_cast<C>(0x5A) ? nullptr : "char target changed on a stream that was not good";
  }
  if (p.at_end()) {
    if (s1 != (eof | fail) || used != p.n - p.pos) return "char at the end: not eofbit and failbit";
    return c == static_cast<C>(0x5A) ? nullptr : "char target changed at the end";
  }
  if (s1 != 0 || used != p.start - p.pos + 1) return "char: wrong state or consumption";
  return c == static_cast<C>(p.text[p.start]) ? nullptr : "char: not the first character after white space";
}

/* Token into a character array: the pointer form (bounded by the width
 * alone) or the array form (never more than the array). */
const char* c_token(stream& st, const place& p, unsigned int s0, unsigned int w0, bool array) {
  istream& is = st.is;
  struct {
    char s[MAX_TEXT + 2];
    char guard[8];
  } out;
  memset(&out, 0x5A, sizeof out);
  unsigned int before = st.left();
  if (array) {
    char(&a)[ARRAY] = *reinterpret_cast<char(*)[ARRAY]>(out.s);
    is >> a;
  } else {
    is >> out.s;
  }
  unsigned int s1 = is.rdstate(), used = before - st.left();
  if (memcmp(out.guard, "\x5A\x5A\x5A\x5A\x5A\x5A\x5A\x5A", 8) != 0) return "wrote past its array";
  if (s0 || p.at_end()) {
    if (s0 ? s1 != (s0 | fail) : (s1 != (eof | fail) || used != p.n - p.pos))
      return "C-string token without a token: wrong state";
    for (unsigned int i = 0; i < sizeof out.s; ++i)
      if (out.s[i] != 0x5A) return "C-string target touched without a token";
    return nullptr;
  }
  unsigned int limit = array ? (w0 == 0 || w0 > ARRAY ? ARRAY : w0) : w0;
  unsigned int bound = limit ? limit - 1 : MAX_TEXT + 1;
  if (const char* e = token_taken(p, bound, used, s1)) return e;
  if (s1 & fail) return "C-string token taken with failbit";
  unsigned int k = p.take(bound);
  if (memcmp(out.s, p.text + p.start, k) != 0 || out.s[k] != 0) return "C-string token not stored";
  for (unsigned int i = k + 1; i < sizeof out.s; ++i)
    if (out.s[i] != 0x5A) return "C-string token wrote past its terminator";
  return nullptr;
}

const char* string_token(stream& st, const place& p, unsigned int s0, unsigned int w0) {
  istream& is = st.is;
  string s("previous");
  unsigned int before = st.left();
  is >> s;
  unsigned int s1 = is.rdstate(), used = before - st.left();
  if (s0) {
    if (s1 != (s0 | fail)) return "string token on a stream that was not good: not failbit";
    return s.empty() ? nullptr : "string target not emptied";
  }
  unsigned int bound = w0 ? w0 : MAX_TEXT + 1;
  if (const char* e = token_taken(p, bound, used, s1)) return e;
  if (p.at_end()) return s.empty() ? nullptr : "string target not emptied at the end";
  if (s1 & fail) return "string token taken with failbit";
  unsigned int k = p.take(bound);
  return s.size() == k && memcmp(s.data(), p.text + p.start, k) == 0 ? nullptr
                                                                      : "string token not stored";
}

const char* skip_space(stream& st, const place& p, unsigned int s0) {
  istream& is = st.is;
  unsigned int before = st.left();
  is >> ws;
  unsigned int s1 = is.rdstate(), used = before - st.left();
  if (s0) return s1 == (s0 | fail) ? nullptr : "ws on a stream that was not good: not failbit";
  if (used != p.start - p.pos) return "ws did not take exactly the white space";
  return s1 == (p.at_end() ? eof : 0) ? nullptr : "ws: eofbit does not match the end";
}

/* sentry(is, noskipws): ws and its end of input failing, or nothing. */
const char* skipping_sentry(stream& st, const place& p, unsigned int s0, bool noskipws) {
  istream& is = st.is;
  unsigned int before = st.left();
  istream::sentry k(is, noskipws);
  unsigned int s1 = is.rdstate(), used = before - st.left();
  if (k.ok != (s1 == 0)) return "sentry: ok is not the state";
  if (noskipws) return s1 == s0 && used == 0 ? nullptr : "sentry(is, true) changed the stream";
  if (s0) return s1 == (s0 | fail) && used == 0 ? nullptr : "sentry on a stream that was not good";
  if (used != p.start - p.pos) return "sentry did not take exactly the white space";
  return s1 == (p.at_end() ? eof | fail : 0) ? nullptr : "sentry: state does not match the end";
}

/* The delimiter of a line read from its argument: newline, space, a byte
 * of the text's kind, or any. */
char delimiter(unsigned int arg) {
  static const char common[] = {'\n', ' ', ',', 'a', '0', '\0'};
  return arg < 192 ? common[arg % sizeof common] : static_cast<char>(arg);
}

/* Where delim first stands from pos, or n. */
unsigned int find(const place& p, char delim) {
  unsigned int j = p.pos;
  while (j < p.n && p.text[j] != delim) ++j;
  return j;
}

/* The unformatted reads. Each returns null or what differs; gcount is
 * checked by the caller against *count. */
const char* line_to_string(stream& st, const place& p, unsigned int s0, unsigned int arg,
                           unsigned int& count) {
  istream& is = st.is;
  char d = delimiter(arg);
  string line("previous");
  unsigned int before = st.left();
  count = is.gcount(); /* left alone */
  getline(is, line, d);
  unsigned int s1 = is.rdstate(), used = before - st.left();
  if (s0) return s1 == (s0 | fail) && used == 0 && line.empty() ? nullptr : "getline(string) not good";
  unsigned int j = find(p, d), k = j - p.pos;
  if (line.size() != k || memcmp(line.data(), p.text + p.pos, k) != 0) return "getline(string): wrong line";
  if (j < p.n) return used == k + 1 && s1 == 0 ? nullptr : "getline(string) at the delimiter";
  return used == k && s1 == (k ? eof : eof | fail) ? nullptr : "getline(string) at the end";
}

/* get or getline into an array of 1 + arg % 9 characters. */
const char* line_to_array(stream& st, const place& p, unsigned int s0, unsigned int arg, bool consume,
                          unsigned int& count) {
  istream& is = st.is;
  char d = delimiter(arg >> 4);
  unsigned int size = 1 + arg % 9;
  char out[16];
  memset(out, 0x5A, sizeof out);
  unsigned int before = st.left();
  if (consume)
    is.getline(out, size, d);
  else
    is.get(out, size, d);
  unsigned int s1 = is.rdstate(), used = before - st.left();
  for (unsigned int i = size; i < sizeof out; ++i)
    if (out[i] != 0x5A) return "line read wrote past its array";
  if (s0) {
    count = 0;
    if (s1 != (s0 | fail) || used) return "line read on a stream that was not good";
    return out[0] == 0x5A ? nullptr : "line read touched its array on a stream that was not good";
  }
  unsigned int j = find(p, d), room = size - 1;
  unsigned int m = j - p.pos < room ? j - p.pos : room; /* stored */
  if (memcmp(out, p.text + p.pos, m) != 0 || out[m] != 0) return "line read: wrong characters";
  unsigned int want_used = m, want;
  if (consume) {
    if (j - p.pos <= room && j < p.n) {
      want_used = m + 1;
      want = 0;
    } else if (j == p.n && p.n - p.pos <= room) {
      want = m ? eof : eof | fail;
    } else {
      want = fail;
    }
  } else if (m == room) {
    want = m ? 0 : fail;
  } else if (j < p.n) {
    want = m ? 0 : fail;
  } else {
    want = m ? eof : eof | fail;
  }
  count = want_used;
  if (used != want_used) return "line read took the wrong count";
  return s1 == want ? nullptr : "line read: wrong state";
}

const char* single(stream& st, const place& p, unsigned int s0, bool into_char, unsigned int& count) {
  istream& is = st.is;
  unsigned int before = st.left();
  char c = 'Z';
  int r = into_char ? (is.get(c), 0) : is.get();
  unsigned int s1 = is.rdstate(), used = before - st.left();
  bool took = !s0 && p.pos < p.n;
  count = took;
  if (used != took) return "get took the wrong count";
  if (took) {
    if (into_char ? c != p.text[p.pos] : r != static_cast<unsigned char>(p.text[p.pos]))
      return "get: wrong character";
    return s1 == 0 ? nullptr : "get: a bit on success";
  }
  if (into_char ? c != 'Z' : r != EOF) return "get without a character changed its target";
  return s1 == (s0 ? s0 | fail : eof | fail) ? nullptr : "get without a character: wrong state";
}

const char* block(stream& st, const place& p, unsigned int s0, unsigned int arg, unsigned int& count) {
  istream& is = st.is;
  unsigned int k = arg % 12;
  char out[16];
  memset(out, 0x5A, sizeof out);
  unsigned int before = st.left();
  is.read(out, k);
  unsigned int s1 = is.rdstate(), used = before - st.left();
  unsigned int rest = p.n - p.pos, got = s0 ? 0 : rest < k ? rest : k;
  count = got;
  if (used != got || memcmp(out, p.text + p.pos, got) != 0) return "read: wrong characters";
  for (unsigned int i = got; i < sizeof out; ++i)
    if (out[i] != 0x5A) return "read wrote past what it took";
  if (s0) return s1 == (s0 | fail) ? nullptr : "read on a stream that was not good";
  return s1 == (got < k ? eof | fail : 0) ? nullptr : "read: wrong state";
}

const char* skip(stream& st, const place& p, unsigned int s0, unsigned int arg, unsigned int& count) {
  istream& is = st.is;
  unsigned int k = arg % 16;
  int d = arg & 16 ? EOF : static_cast<unsigned char>(delimiter(arg >> 5));
  unsigned int before = st.left();
  is.ignore(k, d);
  unsigned int s1 = is.rdstate(), used = before - st.left();
  if (s0) {
    count = 0;
    return s1 == (s0 | fail) && used == 0 ? nullptr : "ignore on a stream that was not good";
  }
  unsigned int j = d == EOF ? p.n : find(p, static_cast<char>(d));
  unsigned int rest = p.n - p.pos, want;
  bool end = false;
  if (j < p.n && j - p.pos < k)
    want = j - p.pos + 1;
  else if (rest < k)
    want = rest, end = true;
  else
    want = k;
  count = want;
  if (used != want) return "ignore took the wrong count";
  return s1 == (end ? eof : 0) ? nullptr : "ignore: wrong state";
}

const char* look(stream& st, const place& p, unsigned int s0, unsigned int& count) {
  istream& is = st.is;
  unsigned int before = st.left();
  int c = is.peek();
  unsigned int s1 = is.rdstate(), used = before - st.left();
  count = 0;
  if (used) return "peek took a character";
  if (s0) return c == EOF && s1 == (s0 | fail) ? nullptr : "peek on a stream that was not good";
  int want = p.pos < p.n ? static_cast<unsigned char>(p.text[p.pos]) : EOF;
  return c == want && s1 == 0 ? nullptr : "peek: wrong character or state";
}

const char* step(stream& st, const char* text, unsigned int n, unsigned int kind,
                 unsigned int arg) {
  istream& is = st.is;
  unsigned int s0 = is.rdstate(), w0 = is.width(), before = st.left(), g0 = is.gcount();
  if (before > n) return "more left than the text";
  place p(text, n, n - before);
  const char* e = nullptr;
  unsigned int count = g0; /* what gcount must be afterwards */
  switch (kind) {
    case CHAR: e = character<char>(st, p, s0); break;
    case SCHAR: e = character<signed char>(st, p, s0); break;
    case UCHAR: e = character<unsigned char>(st, p, s0); break;
    case SHORT: e = numeric<short>(st, p, s0, w0); break;
    case USHORT: e = numeric<unsigned short>(st, p, s0, w0); break;
    case INT: e = numeric<int>(st, p, s0, w0); break;
    case UINT: e = numeric<unsigned int>(st, p, s0, w0); break;
    case LONG: e = numeric<long>(st, p, s0, w0); break;
    case ULONG: e = numeric<unsigned long>(st, p, s0, w0); break;
    case LLONG: e = numeric<long long>(st, p, s0, w0); break;
    case ULLONG: e = numeric<unsigned long long>(st, p, s0, w0); break;
    case FLOAT: e = numeric<float>(st, p, s0, w0); break;
    case DOUBLE: e = numeric<double>(st, p, s0, w0); break;
    case LDOUBLE: e = numeric<long double>(st, p, s0, w0); break;
    case STRING: e = string_token(st, p, s0, w0); break;
    case CSTRING: e = c_token(st, p, s0, w0, false); break;
    case CARRAY: e = c_token(st, p, s0, w0, true); break;
    case WS: e = skip_space(st, p, s0); break;
    case SENTRY: e = skipping_sentry(st, p, s0, arg & 1); break;
    case GETLINE_STRING: e = line_to_string(st, p, s0, arg, count); break;
    case GETLINE_ARRAY: e = line_to_array(st, p, s0, arg, true, count); break;
    case GET_ARRAY: e = line_to_array(st, p, s0, arg, false, count); break;
    case GET: e = single(st, p, s0, false, count); break;
    case GET_CHAR: e = single(st, p, s0, true, count); break;
    case READ: e = block(st, p, s0, arg, count); break;
    case IGNORE: e = skip(st, p, s0, arg, count); break;
    case PEEK: e = look(st, p, s0, count); break;
    case SETW:
      is >> setw(arg % 70);
      if (is.width() != arg % 70 || is.rdstate() != s0) e = "setw";
      return e;
    case CLEAR:
      is.clear();
      return is.rdstate() == 0 ? nullptr : "clear";
    case BASE: {
      static const unsigned int bases[] = {ios::dec, ios::hex, ios::oct, 0};
      is.flags(bases[arg % 4]);
      return nullptr;
    }
  }
  if (e) return e;
  unsigned int s1 = is.rdstate();
  if (s1 & bad) return "badbit on a stream with a buffer";
  if ((s1 & s0) != s0) return "an extractor cleared a bit";
  if ((s1 & eof) && st.left()) return "eofbit with input left";
  if (is.width() != w0) return "an extractor changed the width";
  if (is.gcount() != count) return "gcount is not what the read took";
  return nullptr;
}

}  // namespace

FUZZ_TARGET(data, size) {
  if (size == 0) return nullptr;
  unsigned int ops = data[0] % 32, kind = data[0] / 32;
  if (1 + 2 * ops > size) ops = (size - 1) / 2;
  const char* text = reinterpret_cast<const char*>(data + 1 + 2 * ops);
  unsigned int n = size - 1 - 2 * ops;
  if (n > MAX_TEXT) n = MAX_TEXT;
  istringstream iss(string(text, n));
  chunked buf(text, n, kind < 5 ? 0 : kind - 4);
  istream other(&buf);
  stream st = {kind < 4 ? static_cast<istream&>(iss) : other, n, kind < 4 ? nullptr : &buf};
  for (unsigned int i = 0; i < ops; ++i) {
    if (const char* e = step(st, text, n, data[1 + 2 * i] % KINDS, data[2 + 2 * i])) return e;
  }
  return nullptr;
}
