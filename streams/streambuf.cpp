#include <string.h>

#include "streams/internal.h"

streambuf::streambuf()
    : eback(nullptr), gptr(nullptr), egptr(nullptr), pbase(nullptr), pptr(nullptr), epptr(nullptr) {}

streambuf::~streambuf() {}

streambuf* streambuf::setbuf(char*, unsigned int) { return this; }
unsigned int streambuf::seekoff(unsigned int, unsigned int, unsigned int) { return -1u; }
unsigned int streambuf::seekpos(unsigned int, unsigned int) { return -1u; }
int streambuf::sync() { return 0; }
int streambuf::showmanyc() { return 0; }
int streambuf::underflow() { return EOF; }
int streambuf::pbackfail(int) { return EOF; }
int streambuf::overflow(int) { return EOF; }

/* The character underflow returns only tells EOF apart: the one taken is
 * read from the refilled area. */
int streambuf::uflow() {
  if (underflow() == EOF) return EOF;
  return gptr < egptr ? static_cast<unsigned char>(*gptr++) : EOF;
}

unsigned int streambuf::xsgetn(char* s, unsigned int n) {
  unsigned int done = 0;
  while (done < n) {
    if (gptr == egptr) {
      int c = uflow();
      if (c == EOF) return done;
      s[done++] = static_cast<char>(c);
    }
    unsigned int k = static_cast<unsigned int>(egptr - gptr);
    if (k > n - done) k = n - done;
    if (k) {
      memcpy(s + done, gptr, k);
      gptr += k;
      done += k;
    }
  }
  return n;
}

/* Copy first: characters are left only when the area is full, so overflow
 * takes the next one. A short block that fits, the common call, is copied
 * without a call; the loop, for longer blocks too, is out of line, so that
 * this path needs no frame. */
unsigned int streambuf::xsputn(const char* s, unsigned int n) {
  if (n - 1 < 15 && n <= static_cast<unsigned int>(epptr - pptr)) {
    char* p = pptr;
    pptr = p + n;
    copy_short(p, s, n);
    return n;
  }
  struct put {
    static __attribute__((noinline)) unsigned int loop(streambuf* b, const char* s,
                                                       unsigned int n) {
      unsigned int done = 0;
      for (;;) {
        unsigned int k = static_cast<unsigned int>(b->epptr - b->pptr);
        if (k > n - done) k = n - done;
        if (k) {
          memcpy(b->pptr, s + done, k);
          b->pptr += k;
          done += k;
        }
        if (done == n) return n;
        if (b->overflow(static_cast<unsigned char>(s[done])) == EOF) return done;
        ++done;
      }
    }
  };
  return put::loop(this, s, n);
}
