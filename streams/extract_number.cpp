#include <ctype.h>
#include <errno.h>
#include <limits.h>
#include <stdlib.h>

#include "streams/internal.h"

/* Token buffer sizes: 16 for 32-bit integers, 32 for 64-bit ones (their
 * longest values have 20 digits and a sign, 22 in octal), 32 for float, 64
 * for double and long double. */
static unsigned int integer_token_size(unsigned int bytes) { return bytes > 4 ? 32 : 16; }

/* Reads the token of a number into tok[size] and returns its end: null,
 * with only failbit added, when the stream is not good (so that a loop
 * while (in >> v) ends once a last number met the end of input). A width from 1 to
 * size - 1 bounds the token as the program asked; otherwise a token the
 * buffer cannot hold fails (its rest stays in the stream) rather than pass
 * for a shorter number. A NUL byte read into the token is kept: the end is
 * the count read. */
static const char* number_token(istream& is, char* tok, unsigned int size) {
  ios& b = is;
  if (b.rdstate()) {
    b.setstate(ios::failbit);
    return nullptr;
  }
  unsigned int w = b.width();
  bool by_width = w >= 1 && w < size;
  tok[0] = 0;
  unsigned int k = read_cstring(is, tok, by_width ? w : size - 1);
  if (k == -1u) return tok;
  if (!by_width && k == size - 1) {
    int c = b.rdbuf()->sgetc();
    if (c != EOF && !isspace(c)) b.setstate(ios::failbit);
  }
  return tok + k;
}

/* A number's token as conv(tok, &end) converted it. */
template <class T>
struct converted {
  T value;
  bool whole;  /* the conversion used the whole token */
  bool erange; /* the C conversion reported ERANGE */
  char first;  /* the token's first byte */
};

/* Reads and converts a number's token: false, with only failbit added,
 * when the stream is not good. */
template <class T, class Conv>
static bool convert_number(istream& is, unsigned int size, Conv conv, converted<T>& c) {
  char tok[64];
  const char* last = number_token(is, tok, size);
  if (!last) return false;
  char* end;
  errno = 0;
  c.value = conv(tok, &end);
  c.whole = end == last;
  c.erange = errno == ERANGE;
  c.first = tok[0];
  return true;
}

/* The value of the token, clamped to [lo, hi]; a rest that does not convert,
 * or a value outside the C conversion's range or [lo, hi], sets failbit. */
static bool signed_number(istream& is, long long& v, long long lo, long long hi,
                          unsigned int size) {
  int base = number_base(is.flags());
  converted<long long> c;
  if (!convert_number(is, size, [base](const char* t, char** e) { return strtoll(t, e, base); }, c))
    return false;
  long long r = c.value;
  bool fail = !c.whole || c.erange;
  if (r < lo) {
    r = lo;
    fail = true;
  } else if (r > hi) {
    r = hi;
    fail = true;
  }
  v = r;
  if (fail) is.setstate(ios::failbit);
  return true;
}

/* hi is the type's largest value, all ones. A token -k is 2^bits - k as in
 * C, as long as k itself fits; anything else beyond hi fails with hi. */
static bool unsigned_number(istream& is, unsigned long long& v, unsigned long long hi,
                            unsigned int size) {
  int base = number_base(is.flags());
  converted<unsigned long long> c;
  if (!convert_number(is, size, [base](const char* t, char** e) { return strtoull(t, e, base); }, c))
    return false;
  unsigned long long r = c.value;
  bool fail = !c.whole || c.erange;
  if (r > hi) {
    if (c.first == '-' && 0 - r <= hi) {
      r &= hi;
    } else {
      r = hi;
      fail = true;
    }
  }
  v = r;
  if (fail) is.setstate(ios::failbit);
  return true;
}

template <class T>
static istream& extract_signed(istream& is, T& v, long long lo, long long hi) {
  long long r;
  if (signed_number(is, r, lo, hi, integer_token_size(sizeof(T)))) v = static_cast<T>(r);
  return is;
}

template <class T>
static istream& extract_unsigned(istream& is, T& v, unsigned long long hi) {
  unsigned long long r;
  if (unsigned_number(is, r, hi, integer_token_size(sizeof(T)))) v = static_cast<T>(r);
  return is;
}

/* Overflow fails with the infinity the conversion gives; underflow keeps
 * its tiny or zero value. */
template <class T>
static istream& extract_float(istream& is, T& v, T (*convert)(const char*, char**),
                              unsigned int size) {
  converted<T> c;
  if (!convert_number(is, size, convert, c)) return is;
  v = c.value;
  if (!c.whole || (c.erange && __builtin_isinf(c.value))) is.setstate(ios::failbit);
  return is;
}

istream& operator>>(istream& is, short& v) { return extract_signed(is, v, SHRT_MIN, SHRT_MAX); }
istream& operator>>(istream& is, int& v) { return extract_signed(is, v, INT_MIN, INT_MAX); }
istream& operator>>(istream& is, long& v) { return extract_signed(is, v, LONG_MIN, LONG_MAX); }
istream& operator>>(istream& is, long long& v) {
  return extract_signed(is, v, LLONG_MIN, LLONG_MAX);
}
istream& operator>>(istream& is, unsigned short& v) { return extract_unsigned(is, v, USHRT_MAX); }
istream& operator>>(istream& is, unsigned int& v) { return extract_unsigned(is, v, UINT_MAX); }
istream& operator>>(istream& is, unsigned long& v) { return extract_unsigned(is, v, ULONG_MAX); }
istream& operator>>(istream& is, unsigned long long& v) {
  return extract_unsigned(is, v, ULLONG_MAX);
}
istream& operator>>(istream& is, float& v) { return extract_float(is, v, strtof, 32); }
istream& operator>>(istream& is, double& v) { return extract_float(is, v, strtod, 64); }
istream& operator>>(istream& is, long double& v) { return extract_float(is, v, strtold, 64); }
