#include <errno.h>
#include <string.h>
#include <unistd.h>

#include <brisk/fdstreambuf.h>
#include "streams/internal.h"

static const unsigned int area_size = 255;

ofdstreambuf::ofdstreambuf(int fd) : fd_(fd) { setp(buf_, buf_ + area_size); }

ofdstreambuf::~ofdstreambuf() { sync(); }

unsigned int ofdstreambuf::write(const char* s, unsigned int n) {
  unsigned int done = 0;
  while (done < n) {
    ssize_t r = ::write(fd_, s + done, n - done);
    if (r > 0)
      done += static_cast<unsigned int>(r);
    else if (r < 0 && errno == EINTR)
      continue;
    else
      return done;
  }
  return n;
}

/* What did reach the descriptor leaves the put area even when the rest is
 * refused, so no byte is ever written twice. */
bool ofdstreambuf::flushBuffer() {
  unsigned int n = static_cast<unsigned int>(pptr - pbase);
  if (n == 0) return true;
  unsigned int k = write(pbase, n);
  if (k == n) {
    pptr = pbase;
    return true;
  }
  memmove(pbase, pbase + k, n - k);
  pptr = pbase + (n - k);
  return false;
}

/* c may take the 256th place, so a full area and c leave in one write. */
int ofdstreambuf::overflow(int c) {
  if (c == EOF) return EOF;
  *pptr++ = static_cast<char>(c);
  if (flushBuffer()) return c;
  --pptr;
  return EOF;
}

/* Out of line, so that the common call below is a jump. */
static __attribute__((noinline)) unsigned int write_through(ofdstreambuf* b, const char* s,
                                                            unsigned int n) {
  if (!b->flushBuffer()) return 0;
  return b->write(s, n);
}

/* Blocks of 128 or more go out directly, after what is pending. */
unsigned int ofdstreambuf::xsputn(const char* s, unsigned int n) {
  if (n < 128) return streambuf::xsputn(s, n);
  return write_through(this, s, n);
}

int ofdstreambuf::sync() { return flushBuffer() ? 0 : -1; }

unsigned int ofdstreambuf::seekoff(unsigned int off, unsigned int dir, unsigned int) {
  if (!flushBuffer()) return -1u;
  return seek_descriptor(fd_, off, dir);
}

unsigned int ofdstreambuf::seekpos(unsigned int pos, unsigned int) {
  if (!flushBuffer()) return -1u;
  return seek_descriptor(fd_, pos, ios::beg);
}
