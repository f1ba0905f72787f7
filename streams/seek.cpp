#include <unistd.h>

#include "streams/internal.h"

/* ios::beg, cur and end are SEEK_SET, SEEK_CUR and SEEK_END. */
unsigned int seek_descriptor(int fd, unsigned int off, unsigned int dir) {
  off_t r = lseek(fd, static_cast<int>(off), static_cast<int>(dir));
  return r == -1 ? -1u : static_cast<unsigned int>(r);
}
