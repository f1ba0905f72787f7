#include "streams/internal.h"

ostream::ostream(streambuf* sb) { init(sb); }

ostream::~ostream() {}

ostream& ostream::put(char c) {
  sentry k(*this);
  if (k.ok && rdbuf()->sputc(c) == EOF) setstate(badbit);
  return *this;
}

/* sputn may take less than asked; only a call that takes nothing fails.
 * Padded items are written through here piece by piece; an unpadded one
 * makes its first sputn itself and comes here only for what that left. */
ostream& ostream::write(const char* s, unsigned int n) {
  sentry k(*this);
  if (!k.ok) return *this;
  streambuf* sb = rdbuf();
  while (n) {
    unsigned int m = sb->sputn(s, n);
    if (!m) {
      setstate(badbit);
      break;
    }
    s += m;
    n -= m;
  }
  return *this;
}

ostream& ostream::flush() {
  sentry k(*this);
  if (k.ok && rdbuf() && rdbuf()->pubsync() == -1) setstate(badbit);
  return *this;
}

unsigned int ostream::tellp() {
  if (rdstate() & (badbit | failbit)) return -1u;
  return rdbuf()->pubseekoff(0, cur, out);
}

ostream& ostream::seekp(unsigned int off, unsigned int dir) {
  if (!(rdstate() & (badbit | failbit)) && rdbuf()->pubseekoff(off, dir, out) == -1u)
    setstate(failbit);
  return *this;
}

ostream& ostream::seekp(unsigned int pos) {
  if (!(rdstate() & (badbit | failbit)) && rdbuf()->pubseekpos(pos, out) == -1u)
    setstate(failbit);
  return *this;
}

ostream& endl(ostream& os) {
  os.put('\n');
  return os.flush();
}

ostream& operator<<(ostream& os, ios& (*f)(ios&)) {
  f(os);
  return os;
}

/* Copies until the source runs dry; a failing destination records its own
 * state but does not end the copy. A null source is a failure of its own. */
ostream& operator<<(ostream& os, streambuf* sb) {
  ostream::sentry k(os);
  if (!k.ok) return os;
  if (!sb) {
    os.setstate(ios::badbit);
    return os;
  }
  char block[256];
  for (;;) {
    int m = sb->in_avail();
    if (m > 0) {
      unsigned int want = m < static_cast<int>(sizeof block) ? m : sizeof block;
      unsigned int got = sb->sgetn(block, want);
      os.write(block, got);
      if (got < want) break;
    } else {
      int c = sb->sbumpc();
      if (c == EOF) break;
      os.put(static_cast<char>(c));
    }
  }
  return os;
}
