#include <errno.h>
#include <string.h>
#include <unistd.h>

#include <brisk/fdstreambuf.h>
#include "streams/internal.h"

/* buf_[0, 16) is the put-back reserve, of which only buf_[15] is used. */
static const unsigned int reserve = 16;
static const unsigned int area_size = 240;

ifdstreambuf::ifdstreambuf(int fd) : fd_(fd) {
  setg(buf_ + reserve, buf_ + reserve, buf_ + reserve);
}

int ifdstreambuf::read(char* s, unsigned int n) {
  for (;;) {
    ssize_t r = ::read(fd_, s, n);
    if (r >= 0) return static_cast<int>(r);
    if (errno != EINTR) return 0;
  }
}

/* Keeps the last character consumed, if any, in the put-back slot; the
 * refill overwrites the area it came from, so it is saved first and stored
 * only once the refill brought something. */
int ifdstreambuf::underflow() {
  if (gptr < egptr) return static_cast<unsigned char>(*gptr);
  char* area = buf_ + reserve;
  bool keep = eback < gptr;
  char last = keep ? gptr[-1] : 0;
  int n = read(area, area_size);
  if (n == 0) return EOF;
  if (keep) area[-1] = last;
  setg(keep ? area - 1 : area, area, area + n);
  return static_cast<unsigned char>(*area);
}

/* Blocks of 128 or more: what is buffered, then straight into s. */
unsigned int ifdstreambuf::xsgetn(char* s, unsigned int n) {
  if (n < 128) return streambuf::xsgetn(s, n);
  unsigned int done = static_cast<unsigned int>(egptr - gptr);
  if (done > n) done = n;
  if (done) memcpy(s, gptr, done);
  gptr += done;
  if (done == n) return n;
  while (done < n) {
    int r = read(s + done, n - done);
    if (r == 0) break;
    done += static_cast<unsigned int>(r);
  }
  char* area = buf_ + reserve;
  if (done) {
    area[-1] = s[done - 1];
    setg(area - 1, area, area);
  } else {
    setg(area, area, area);
  }
  return done;
}

/* Relative seeks count from what the reader consumed, not from where the
 * descriptor stands; a successful seek drops the buffered characters. */
unsigned int ifdstreambuf::seekoff(unsigned int off, unsigned int dir, unsigned int) {
  if (dir == ios::cur) off -= static_cast<unsigned int>(egptr - gptr);
  unsigned int r = seek_descriptor(fd_, off, dir);
  if (r != -1u) setg(buf_ + reserve, buf_ + reserve, buf_ + reserve);
  return r;
}

unsigned int ifdstreambuf::seekpos(unsigned int pos, unsigned int) {
  unsigned int r = seek_descriptor(fd_, pos, ios::beg);
  if (r != -1u) setg(buf_ + reserve, buf_ + reserve, buf_ + reserve);
  return r;
}
