#include <brisk/sstream.h>
#include "streams/internal.h"

stringbuf::stringbuf(const string& s, unsigned int mode) : text_(), mode_(mode) { str(s); }

stringbuf::~stringbuf() {}

/* With ios::out the put area is the whole text, written from its start or,
 * with ios::app, its end; with ios::in the get area is the whole text. An
 * area the mode lacks may still point into the old block (overflow opens
 * both), so it becomes empty at the start. That reads as a new buffer's
 * null area: overflow still writes at the start with read position 0, and
 * underflow still opens from pbase what lies before pptr. */
void stringbuf::str(const string& s) {
  text_ = s;
  char* b = text_.data();
  char* e = b + text_.size();
  bool out = mode_ & ios::out;
  setp(b, out ? e : b);
  if (out && mode_ & ios::app) pptr = e;
  setg(b, b, mode_ & ios::in ? e : b);
}

string stringbuf::str() const {
  if (!(mode_ & ios::out)) return text_;
  return pptr == pbase ? string() : string(pbase, pptr);
}

/* Grows the text by its size, at least 20, keeps both positions, and makes
 * everything written readable. The mode is not looked at: without ios::out
 * the write position is the start, which may lie behind the reader, so the
 * get area ends where it did if that is further than pptr. */
int stringbuf::overflow(int c) {
  if (c == EOF) return EOF;
  unsigned int wpos = static_cast<unsigned int>(pptr - pbase);
  unsigned int rpos = static_cast<unsigned int>(gptr - eback);
  unsigned int rend = static_cast<unsigned int>(egptr - eback);
  unsigned int size = text_.size();
  text_.resize(size + (size > 20 ? size : 20));
  char* b = text_.data();
  setp(b, b + text_.size());
  pptr = b + wpos;
  *pptr++ = static_cast<char>(c);
  setg(b, b + rpos, rend > wpos ? b + rend : pptr);
  return c;
}

/* Characters written past the readable part become readable; the reader
 * keeps its distance from the start. */
int stringbuf::underflow() {
  if (gptr >= egptr && egptr < pptr) setg(pbase, pbase + (gptr - eback), pptr);
  return gptr < egptr ? static_cast<unsigned char>(*gptr) : EOF;
}

istringstream::istringstream(const string& s, unsigned int mode)
    : istream(new (buffer_memory(sizeof(stringbuf), "istringstream::istringstream out of memory"))
                  stringbuf(s, mode)) {}

istringstream::~istringstream() { destroy_buffer(ios::rdbuf()); }

stringbuf* istringstream::rdbuf() const { return static_cast<stringbuf*>(ios::rdbuf()); }

ostringstream::ostringstream(const string& s, unsigned int mode)
    : ostream(new (buffer_memory(sizeof(stringbuf), "ostringstream::ostringstream out of memory"))
                  stringbuf(s, mode | ios::out)) {}

ostringstream::~ostringstream() { destroy_buffer(ios::rdbuf()); }

stringbuf* ostringstream::rdbuf() const { return static_cast<stringbuf*>(ios::rdbuf()); }
