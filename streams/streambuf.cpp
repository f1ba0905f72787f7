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

/* A block of fewer than 16 characters, copied without a call: below a few
 * words the C library's memcpy costs more in its call than in the copy.
 * From 4 up, a word from each end and, from 8, one more from each (the
 * words may overlap). Unaligned words, read and written as such. */
typedef unsigned int __attribute__((aligned(1), may_alias)) unaligned_word;
static inline __attribute__((always_inline)) void copy_short(char* d, const char* s,
                                                             unsigned int n) {
  typedef unaligned_word w;
  if (n >= 4) {
    w a = *reinterpret_cast<const w*>(s), b = *reinterpret_cast<const w*>(s + n - 4);
    if (n >= 8) {
      w c = *reinterpret_cast<const w*>(s + 4), e = *reinterpret_cast<const w*>(s + n - 8);
      *reinterpret_cast<w*>(d + 4) = c;
      *reinterpret_cast<w*>(d + n - 8) = e;
    }
    *reinterpret_cast<w*>(d) = a;
    *reinterpret_cast<w*>(d + n - 4) = b;
  } else {
    for (unsigned int i = 0; i < n; ++i) d[i] = s[i];
  }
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
