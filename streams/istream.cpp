#include "streams/internal.h"

istream::istream(streambuf* sb) { init(sb); }

istream::~istream() {}

iostream::iostream(streambuf* sb) : istream(sb), ostream(sb) {}

iostream::~iostream() {}

/* A count from the escape up lives in a word after the user words: the
 * first such count grows the array by one word and takes it back from the
 * user words, and reserve_words keeps it at the end while the escape
 * stands. */
void istream::count_wide(unsigned int n) {
  ios& b = *this;
  if (b.gcount_ != gcount_escape) {
    b.grow_words(static_cast<unsigned int>(b.nwords_), "istream::gcount out of memory");
    --b.nwords_;
    b.gcount_ = gcount_escape;
  }
  b.words_[b.nwords_].i = static_cast<long>(n);
}

int istream::get() {
  sentry k(*this);
  int c = EOF;
  if (!k.ok)
    setstate(failbit);
  else if ((c = rdbuf()->sbumpc()) == EOF)
    setstate(eofbit | failbit);
  count(c != EOF);
  return c;
}

istream& istream::get(char& c) {
  int r = get();
  if (r != EOF) c = static_cast<char>(r);
  return *this;
}

/* get and getline into an array: up to n - 1 characters before delim. The
 * delimiter is consumed by getline and left in the stream by get. The count
 * taken, the delimiter with it.
 *
 * Text before the end of input is a line like any other, so only a read
 * that stored nothing fails there, and a read from a stream that is not
 * good fails: a loop over the lines takes the last one and then ends. */
static unsigned int read_until(istream& is, char* s, unsigned int n, char delim, bool consume) {
  istream::sentry k(is);
  if (!k.ok || n == 0) {
    is.setstate(ios::failbit);
    return 0;
  }
  streambuf* sb = is.rdbuf();
  int d = static_cast<unsigned char>(delim);
  unsigned int i = 0;
  char* out = s;
  int r = take_run(sb, n - 1, i, stop_at_char, d, put_copy, &out);
  s[i] = 0;
  unsigned int taken = i;
  bool fail = false;
  /* A full array ends get; getline looks at one more character, as the
   * line fits only if the delimiter or the end comes next. */
  if (r == RUN_FULL && consume) {
    int c = sb->sgetc();
    if (c == d || c == EOF) r = c;
  }
  if (r == EOF) {
    is.setstate(ios::eofbit);
    fail = i == 0;
  } else if (r == d) {
    if (consume) {
      sb->sbumpc();
      ++taken;
    }
  } else {
    fail = consume;
  }
  /* get fails whenever it stored nothing, or a get() loop would spin at an
   * empty line. */
  if (fail || (!consume && i == 0)) is.setstate(ios::failbit);
  return taken;
}

istream& istream::get(char* s, unsigned int n, char delim) {
  count(read_until(*this, s, n, delim, false));
  return *this;
}

istream& istream::getline(char* s, unsigned int n, char delim) {
  count(read_until(*this, s, n, delim, true));
  return *this;
}

/* Fails as the array form does. The line comes in whole runs of the get
 * area; there is no bound but the string's own. */
istream& istream::getline(string& s, char delim) {
  s.clear();
  sentry k(*this);
  if (!k.ok) {
    setstate(failbit);
    return *this;
  }
  streambuf* sb = rdbuf();
  text_builder out(s);
  unsigned int n = 0;
  int r = take_run(sb, -1u, n, stop_at_char, static_cast<unsigned char>(delim), text_builder::put,
                   &out);
  out.finish();
  if (r == EOF)
    setstate(n ? eofbit : eofbit | failbit);
  else
    sb->sbumpc();
  return *this;
}

istream& istream::read(char* s, unsigned int n) {
  sentry k(*this);
  unsigned int got = 0;
  if (!k.ok)
    setstate(failbit);
  else if ((got = rdbuf()->sgetn(s, n)) < n)
    setstate(eofbit | failbit);
  count(got);
  return *this;
}

unsigned int istream::readsome(char* s, unsigned int n) {
  sentry k(*this);
  unsigned int got = 0;
  if (k.ok) {
    int avail = rdbuf()->in_avail();
    unsigned int m = avail > 0 ? static_cast<unsigned int>(avail) : 0;
    if (m > n) m = n;
    if (m) got = rdbuf()->sgetn(s, m);
  }
  count(got);
  return got;
}

/* Up to n characters, the delimiter the last of them. */
istream& istream::ignore(unsigned int n, int delim) {
  sentry k(*this);
  unsigned int taken = 0;
  if (!k.ok) {
    setstate(failbit);
  } else {
    streambuf* sb = rdbuf();
    int r = take_run(sb, n, taken, stop_at_char, delim, nullptr, nullptr);
    if (r == EOF) {
      setstate(eofbit);
    } else if (r != RUN_FULL) {
      sb->sbumpc();
      ++taken;
    }
  }
  count(taken);
  return *this;
}

int istream::peek() {
  sentry k(*this);
  count(0);
  if (k.ok) return rdbuf()->sgetc();
  setstate(failbit);
  return EOF;
}

istream& istream::putback(char c) {
  sentry k(*this);
  count(0);
  if (!k.ok)
    setstate(failbit);
  else if (rdbuf()->sputbackc(c) == EOF)
    setstate(badbit);
  return *this;
}

istream& istream::unget() {
  sentry k(*this);
  count(0);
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
