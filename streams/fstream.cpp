#include <fcntl.h>
#include <unistd.h>

#include <brisk/fdstreambuf.h>
#include <brisk/fstream.h>
#include "streams/internal.h"

/* A new buffer over fd, or badbit when open() failed. */
template <class Buf>
static void attach(ios& s, int fd, const char* cause) {
  if (fd == -1) {
    s.setstate(ios::badbit);
    return;
  }
  s.init(new (buffer_memory(sizeof(Buf), cause)) Buf(fd));
}

/* Destroys the buffer before the descriptor is closed: an output buffer's
 * destructor writes what is pending, whatever the stream's state, since <<
 * accepted it. Without a buffer the stream keeps badbit, so later use fails
 * instead of reaching a descriptor number that may since belong to another
 * file. The other state bits stay. */
static void close_file(ios& s, int& fd) {
  if (fd == -1) return;
  unsigned int state = s.rdstate();
  destroy_buffer(s.rdbuf(nullptr));
  s.setstate(state);
  close(fd);
  fd = -1;
}

ifstream::ifstream(const char* path, unsigned int) : istream(nullptr), fd_(open(path, O_RDONLY)) {
  attach<ifdstreambuf>(*this, fd_, "ifstream::ifstream out of memory");
}

ifstream::~ifstream() { close(); }

void ifstream::close() { close_file(*this, fd_); }

ofstream::ofstream(const char* path, unsigned int mode)
    : ostream(nullptr),
      fd_(open(path, O_WRONLY | O_CREAT | (mode & app ? O_APPEND : O_TRUNC), 0666)) {
  attach<ofdstreambuf>(*this, fd_, "ofstream::ofstream out of memory");
}

ofstream::~ofstream() { close(); }

void ofstream::close() { close_file(*this, fd_); }
