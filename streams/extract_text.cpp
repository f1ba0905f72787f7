#include <ctype.h>

#include <brisk/string.h>
#include "streams/internal.h"

/* The extractors' character loops: -Os would call the headers' inline
 * character operations (sbumpc, sputbackc) out of line. */
#define BRISK_HOT __attribute__((flatten))

/* The C library's isspace, asked only where a locale could differ: the
 * portable graphic characters (! to ~) are white space in no POSIX locale
 * and the space is in all of them. */
static inline bool is_space(int c) {
  if (static_cast<unsigned int>(c - '!') < 94) return false;
  return c == ' ' || isspace(c);
}

/* ws's loop; false at the end of input. */
static inline bool skip_space(streambuf* sb) {
  for (;;) {
    int c = sb->sbumpc();
    if (c == EOF) return false;
    if (!is_space(c)) {
      sb->sputbackc(static_cast<char>(c));
      return true;
    }
  }
}

istream& ws(istream& is) {
  ios& b = is;
  if (b.rdstate())
    b.setstate(ios::failbit);
  else if (!skip_space(b.rdbuf()))
    b.setstate(ios::eofbit);
  return is;
}

/* ws, then up to bound characters of the token handed to store; white
 * space ends it and stays in the stream. False, with failbit, when the
 * stream is not good, also when ws met the end of input (with eofbit). At
 * the end of input eofbit is set, and failbit too when nothing was taken. */
template <class Store>
static inline __attribute__((always_inline)) bool take_token(istream& is, unsigned int bound,
                                                             Store store) {
  ios& b = is;
  if (b.rdstate()) {
    b.setstate(ios::failbit);
    return false;
  }
  streambuf* sb = b.rdbuf();
  if (!skip_space(sb)) {
    b.setstate(ios::eofbit | ios::failbit);
    return false;
  }
  for (unsigned int n = 0; n < bound; ++n) {
    int c = sb->sbumpc();
    if (c == EOF) {
      b.setstate(n ? ios::eofbit : ios::eofbit | ios::failbit);
      break;
    }
    if (is_space(c)) {
      sb->sputbackc(static_cast<char>(c));
      break;
    }
    store(static_cast<char>(c));
  }
  return true;
}

BRISK_HOT unsigned int read_cstring(istream& is, char* s, unsigned int bound) {
  char* p = s;
  if (!take_token(is, bound, [&p](char c) { *p++ = c; })) return -1u;
  *p = 0;
  return static_cast<unsigned int>(p - s);
}

/* Bound width - 1 (the terminator's place), none at width 0; the width
 * stays as it is. */
istream& extract_cstring(istream& is, char* s) {
  unsigned int w = is.width();
  read_cstring(is, s, w ? w - 1 : -1u - 1);
  return is;
}

istream& operator>>(istream& is, string& s) {
  s.clear();
  unsigned int w = is.width();
  take_token(is, w ? w : -1u, [&s](char c) { s.push_back(c); });
  return is;
}

istream& operator>>(istream& is, char& c) {
  ws(is);
  return is.get(c);
}

/* The target keeps its value when nothing was read. */
istream& operator>>(istream& is, signed char& c) {
  char t = static_cast<char>(c);
  is >> t;
  c = static_cast<signed char>(t);
  return is;
}

istream& operator>>(istream& is, unsigned char& c) {
  char t = static_cast<char>(c);
  is >> t;
  c = static_cast<unsigned char>(t);
  return is;
}

istream& operator>>(istream& is, Setw w) {
  is.width(w.width);
  return is;
}
