/* Every extractor of istream over random bytes through an istringstream.
 *
 * Input: byte 0 gives the number of operations (up to 31), then two bytes
 * per operation (which, and an argument), then the text. After each
 * operation: no bit is ever cleared and badbit never set; eofbit only when
 * nothing is left; the width only changes by setw; a stream that was not
 * good gives up no character, leaves numeric targets and characters alone
 * (the string is emptied) and gains failbit where ws or a number runs; a good
 * one takes exactly the white space and the token the rules say, stores
 * what it took, sets failbit only for a reason and converts numbers as the
 * C library does. */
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
  LDOUBLE, STRING, CSTRING, CARRAY, WS, SETW, CLEAR, BASE, KINDS
};

enum { MAX_TEXT = 400, ARRAY = 8 };

const unsigned int bad = ios::badbit, eof = ios::eofbit, fail = ios::failbit;

unsigned int left(istringstream& is) {
  int n = is.rdbuf()->in_avail();
  return n > 0 ? static_cast<unsigned int>(n) : 0;
}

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
const char* numeric(istringstream& is, const place& p, unsigned int s0, unsigned int w0) {
  const T sentinel = static_cast<T>(77);
  T v = sentinel;
  unsigned int before = left(is);
  is >> v;
  unsigned int s1 = is.rdstate(), used = before - left(is);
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
const char* character(istringstream& is, const place& p, unsigned int s0) {
  C c = static_cast<C>(0x5A);
  unsigned int before = left(is);
  is >> c;
  unsigned int s1 = is.rdstate(), used = before - left(is);
  if (s0) {
    if (s1 != (s0 | fail)) return "char extractor on a stream that was not good: not failbit";
    return c == static_cast<C>(0x5A) ? nullptr : "char target changed on a stream that was not good";
  }
  if (p.at_end()) {
    if (s1 != eof || used != p.n - p.pos) return "char at the end: not eofbit alone";
    return c == static_cast<C>(0x5A) ? nullptr : "char target changed at the end";
  }
  if (s1 != 0 || used != p.start - p.pos + 1) return "char: wrong state or consumption";
  return c == static_cast<C>(p.text[p.start]) ? nullptr : "char: not the first character after white space";
}

/* Token into a character array: the pointer form (bounded by the width
 * alone) or the array form (never more than the array). */
const char* c_token(istringstream& is, const place& p, unsigned int s0, unsigned int w0, bool array) {
  struct {
    char s[MAX_TEXT + 2];
    char guard[8];
  } out;
  memset(&out, 0x5A, sizeof out);
  unsigned int before = left(is);
  if (array) {
    char(&a)[ARRAY] = *reinterpret_cast<char(*)[ARRAY]>(out.s);
    is >> a;
  } else {
    is >> out.s;
  }
  unsigned int s1 = is.rdstate(), used = before - left(is);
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

const char* string_token(istringstream& is, const place& p, unsigned int s0, unsigned int w0) {
  string s("previous");
  unsigned int before = left(is);
  is >> s;
  unsigned int s1 = is.rdstate(), used = before - left(is);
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

const char* skip_space(istringstream& is, const place& p, unsigned int s0) {
  unsigned int before = left(is);
  is >> ws;
  unsigned int s1 = is.rdstate(), used = before - left(is);
  if (s0) return s1 == (s0 | fail) ? nullptr : "ws on a stream that was not good: not failbit";
  if (used != p.start - p.pos) return "ws did not take exactly the white space";
  return s1 == (p.at_end() ? eof : 0) ? nullptr : "ws: eofbit does not match the end";
}

const char* step(istringstream& is, const char* text, unsigned int n, unsigned int kind,
                 unsigned int arg) {
  unsigned int s0 = is.rdstate(), w0 = is.width(), before = left(is);
  if (before > n) return "more left than the text";
  place p(text, n, n - before);
  const char* e = nullptr;
  switch (kind) {
    case CHAR: e = character<char>(is, p, s0); break;
    case SCHAR: e = character<signed char>(is, p, s0); break;
    case UCHAR: e = character<unsigned char>(is, p, s0); break;
    case SHORT: e = numeric<short>(is, p, s0, w0); break;
    case USHORT: e = numeric<unsigned short>(is, p, s0, w0); break;
    case INT: e = numeric<int>(is, p, s0, w0); break;
    case UINT: e = numeric<unsigned int>(is, p, s0, w0); break;
    case LONG: e = numeric<long>(is, p, s0, w0); break;
    case ULONG: e = numeric<unsigned long>(is, p, s0, w0); break;
    case LLONG: e = numeric<long long>(is, p, s0, w0); break;
    case ULLONG: e = numeric<unsigned long long>(is, p, s0, w0); break;
    case FLOAT: e = numeric<float>(is, p, s0, w0); break;
    case DOUBLE: e = numeric<double>(is, p, s0, w0); break;
    case LDOUBLE: e = numeric<long double>(is, p, s0, w0); break;
    case STRING: e = string_token(is, p, s0, w0); break;
    case CSTRING: e = c_token(is, p, s0, w0, false); break;
    case CARRAY: e = c_token(is, p, s0, w0, true); break;
    case WS: e = skip_space(is, p, s0); break;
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
  if ((s1 & eof) && left(is)) return "eofbit with input left";
  if (is.width() != w0) return "an extractor changed the width";
  return nullptr;
}

}  // namespace

FUZZ_TARGET(data, size) {
  if (size == 0) return nullptr;
  unsigned int ops = data[0] % 32;
  if (1 + 2 * ops > size) ops = (size - 1) / 2;
  const char* text = reinterpret_cast<const char*>(data + 1 + 2 * ops);
  unsigned int n = size - 1 - 2 * ops;
  if (n > MAX_TEXT) n = MAX_TEXT;
  istringstream is(string(text, n));
  for (unsigned int i = 0; i < ops; ++i) {
    if (const char* e = step(is, text, n, data[1 + 2 * i] % KINDS, data[2 + 2 * i])) return e;
  }
  return nullptr;
}
