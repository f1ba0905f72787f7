#include <fcntl.h>
#include <unistd.h>

#include <brisk/fdstreambuf.h>
#include <brisk/fstream.h>
#include "streams/internal.h"

/* Without a buffer a stream keeps badbit, so closing detaches and destroys
 * the buffer: later use fails instead of reaching a descriptor number that
 * may since belong to another file. The other state bits stay. */
static void drop_buffer(ios& s) {
  unsigned int state = s.rdstate();
  destroy_buffer(s.rdbuf(nullptr));
  s.setstate(state);
}

ifstream::ifstream(const char* path, unsigned int) : istream(nullptr), fd_(open(path, O_RDONLY)) {
  if (fd_ == -1) {
    setstate(badbit);
    return;
  }
  init(new (buffer_memory(sizeof(ifdstreambuf), "ifstream::ifstream out of memory"))
           ifdstreambuf(fd_));
}

ifstream::~ifstream() { close(); }

void ifstream::close() {
  if (fd_ == -1) return;
  drop_buffer(*this);
  ::close(fd_);
  fd_ = -1;
}

ofstream::ofstream(const char* path, unsigned int mode)
    : ostream(nullptr),
      fd_(open(path, O_WRONLY | O_CREAT | (mode & app ? O_APPEND : O_TRUNC), 0666)) {
  if (fd_ == -1) {
    setstate(badbit);
    return;
  }
  init(new (buffer_memory(sizeof(ofdstreambuf), "ofstream::ofstream out of memory"))
           ofdstreambuf(fd_));
}

ofstream::~ofstream() { close(); }

/* Pending characters go out whatever the state: << accepted them. */
void ofstream::close() {
  if (fd_ == -1) return;
  if (rdbuf()) rdbuf()->pubsync();
  drop_buffer(*this);
  ::close(fd_);
  fd_ = -1;
}
