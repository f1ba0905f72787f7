#include <brisk/string.h>
#include "streams/internal.h"

istream::istream(streambuf* sb) { init(sb); }

istream::~istream() {}

iostream::iostream(streambuf* sb) : istream(sb), ostream(sb) {}

iostream::~iostream() {}

int istream::get() {
  sentry k(*this);
  if (!k.ok) return EOF;
  int c = rdbuf()->sbumpc();
  if (c == EOF) setstate(eofbit | failbit);
  return c;
}

istream& istream::get(char& c) {
  int r = get();
  if (r != EOF) c = static_cast<char>(r);
  return *this;
}

/* get and getline into an array: up to n - 1 characters before delim. The
 * delimiter is consumed by getline and left in the stream by get.
 *
 * Text before the end of input is a line like any other, so only a read
 * that stored nothing fails there, and a read from a stream that is not
 * good fails: a loop over the lines takes the last one and then ends. */
static istream& read_until(istream& is, char* s, unsigned int n, char delim, bool consume) {
  istream::sentry k(is);
  if (!k.ok || n == 0) {
    is.setstate(ios::failbit);
    return is;
  }
  streambuf* sb = is.rdbuf();
  int d = static_cast<unsigned char>(delim);
  unsigned int i = 0;
  bool fail = false;
  for (;;) {
    /* A full array ends get; getline looks at one more character, as the
     * line fits only if the delimiter or the end comes next. */
    bool full = i == n - 1;
    if (full && !consume) break;
    int c = sb->sbumpc();
    if (c == EOF) {
      is.setstate(ios::eofbit);
      fail = i == 0;
      break;
    }
    if (c == d) {
      if (!consume) sb->sputbackc(delim);
      break;
    }
    if (full) {
      sb->sputbackc(static_cast<char>(c));
      fail = true;
      break;
    }
    s[i++] = static_cast<char>(c);
  }
  s[i] = 0;
  /* get fails whenever it stored nothing, or a get() loop would spin at an
   * empty line. */
  if (fail || (!consume && i == 0)) is.setstate(ios::failbit);
  return is;
}

istream& istream::get(char* s, unsigned int n, char delim) {
  return read_until(*this, s, n, delim, false);
}

istream& istream::getline(char* s, unsigned int n, char delim) {
  return read_until(*this, s, n, delim, true);
}

/* Fails as the array form does. */
istream& istream::getline(string& s, char delim) {
  s.clear();
  sentry k(*this);
  if (!k.ok) {
    setstate(failbit);
    return *this;
  }
  streambuf* sb = rdbuf();
  int d = static_cast<unsigned char>(delim);
  for (;;) {
    int c = sb->sbumpc();
    if (c == EOF) {
      setstate(s.empty() ? eofbit | failbit : eofbit);
      break;
    }
    if (c == d) break;
    s.push_back(static_cast<char>(c));
  }
  return *this;
}

istream& istream::read(char* s, unsigned int n) {
  sentry k(*this);
  if (k.ok && rdbuf()->sgetn(s, n) < n) setstate(eofbit | failbit);
  return *this;
}

unsigned int istream::readsome(char* s, unsigned int n) {
  sentry k(*this);
  if (!k.ok) return 0;
  int avail = rdbuf()->in_avail();
  unsigned int m = avail > 0 ? static_cast<unsigned int>(avail) : 0;
  if (m > n) m = n;
  return m ? rdbuf()->sgetn(s, m) : 0;
}

istream& istream::ignore(unsigned int n, int delim) {
  sentry k(*this);
  if (!k.ok) return *this;
  streambuf* sb = rdbuf();
  for (unsigned int i = 0; i < n; ++i) {
    int c = sb->sbumpc();
    if (c == EOF) {
      setstate(eofbit);
      break;
    }
    if (c == delim) break;
  }
  return *this;
}

int istream::peek() {
  sentry k(*this);
  return k.ok ? rdbuf()->sgetc() : EOF;
}

istream& istream::putback(char c) {
  sentry k(*this);
  if (!k.ok)
    setstate(failbit);
  else if (rdbuf()->sputbackc(c) == EOF)
    setstate(badbit);
  return *this;
}

istream& istream::unget() {
  sentry k(*this);
  if (!k.ok)
    setstate(failbit);
  else if (rdbuf()->sungetc() == EOF)
    setstate(badbit);
  return *this;
}

int istream::sync() {
  sentry k(*this);
  if (!k.ok) return -1;
  int r = rdbuf()->pubsync();
  if (r) setstate(badbit);
  return r;
}

unsigned int istream::tellg() {
  sentry k(*this);
  return k.ok ? rdbuf()->pubseekoff(0, cur, in) : -1u;
}

istream& istream::seekg(unsigned int off, unsigned int dir) {
  sentry k(*this);
  if (k.ok && rdbuf()->pubseekoff(off, dir, in) == -1u) setstate(failbit);
  return *this;
}

istream& istream::seekg(unsigned int pos) {
  sentry k(*this);
  if (k.ok && rdbuf()->pubseekpos(pos, in) == -1u) setstate(failbit);
  return *this;
}
