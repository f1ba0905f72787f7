#include <ctype.h>

#include <brisk/string.h>
#include "streams/internal.h"

istream& ws(istream& is) {
  istream::sentry k(is);
  if (!k.ok) {
    is.setstate(ios::failbit);
    return is;
  }
  streambuf* sb = is.rdbuf();
  for (;;) {
    int c = sb->sbumpc();
    if (c == EOF) {
      is.setstate(ios::eofbit);
      break;
    }
    if (!isspace(c)) {
      sb->sputbackc(static_cast<char>(c));
      break;
    }
  }
  return is;
}

/* Hands up to bound characters of the token at the stream's position to
 * store; white space ends it and stays in the stream. False, with failbit,
 * when the stream is not good. At the end of input eofbit is set, and
 * failbit too when nothing was taken. */
template <class Store>
static bool take_token(istream& is, unsigned int bound, Store store) {
  istream::sentry k(is);
  if (!k.ok) {
    is.setstate(ios::failbit);
    return false;
  }
  streambuf* sb = is.rdbuf();
  for (unsigned int n = 0; n < bound; ++n) {
    int c = sb->sbumpc();
    if (c == EOF) {
      is.setstate(n ? ios::eofbit : ios::eofbit | ios::failbit);
      break;
    }
    if (isspace(c)) {
      sb->sputbackc(static_cast<char>(c));
      break;
    }
    store(static_cast<char>(c));
  }
  return true;
}

/* Bound width - 1 (the terminator's place), none at width 0; the width
 * stays as it is. */
istream& extract_cstring(istream& is, char* s) {
  ws(is);
  unsigned int w = is.width();
  char* p = s;
  if (take_token(is, w ? w - 1 : -1u - 1, [&p](char c) { *p++ = c; })) *p = 0;
  return is;
}

istream& operator>>(istream& is, string& s) {
  ws(is);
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
