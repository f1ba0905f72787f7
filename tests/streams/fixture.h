/* Plain buffers for the stream tests: a put area over a fixed array that
 * records what a stream wrote, and a get area over a text. Neither
 * allocates. */
#ifndef BRISK_TEST_STREAMS_FIXTURE_H
#define BRISK_TEST_STREAMS_FIXTURE_H

#include <string.h>

#include <brisk/istream.h>

/* Everything written, up to 4095 characters; more is refused (EOF). */
struct sink : streambuf {
  char data[4096];
  sink() { setp(data, data + sizeof data - 1); }
  unsigned int size() const { return static_cast<unsigned int>(pptr - pbase); }
  const char* text() {
    *pptr = 0;
    return data;
  }
  void reset() { setp(data, data + sizeof data - 1); }
};

#define CHECK_TEXT(sk, lit) CHECK_BYTES((sk).data, (sk).size(), (lit), strlen(lit))

/* Reads a copy of a text; put-back reaches back to its start. */
struct source : streambuf {
  char data[1024];
  explicit source(const char* s, unsigned int n = -1u) {
    if (n == -1u) n = static_cast<unsigned int>(strlen(s));
    memcpy(data, s, n);
    setg(data, data, data + n);
  }
  const char* rest() const { return gptr; }
  unsigned int left() const { return static_cast<unsigned int>(egptr - gptr); }
};

#define CHECK_REST(src, lit) CHECK_BYTES((src).rest(), (src).left(), (lit), strlen(lit))

#endif
