/*
 * Defines the program's own read and write so that calls on one watched descriptor can be counted,
 * cut short or failed. Both ask admit() how many bytes may move, each with its own direction
 * state, and then enter the kernel with the reduced count. watch() has to come before the plans,
 * because it clears them.
 */
#include "sysprobe.h"

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

int watched = -1;

struct direction {
  sysprobe::plan p;
  unsigned int since_plan; /* calls since the plan was set */
  unsigned int calls;      /* calls since watch() */
};
direction out, in;

/* How many of the n bytes asked the call may move, or -1 with errno set. */
long admit(direction& d, size_t n) {
  ++d.calls;
  // Two counts are kept because a new plan restarts k but not the total that writes() and reads()
  // report.
  unsigned int k = ++d.since_plan;
  size_t allowed = n;
  if (d.p.chunk && allowed > d.p.chunk) allowed = d.p.chunk;
  if (d.p.at && (k == d.p.at || (d.p.sticky && k > d.p.at))) {
    if (d.p.error) {
      errno = d.p.error;
      return -1;
    }
    // accept can only lower what chunk allows. With chunk 4, at 2 and accept 1, ten-byte calls are
    // allowed 4, 1, 4 bytes, or 4, 1, 1 if sticky.
    if (allowed > d.p.accept) allowed = d.p.accept;
  }
  return static_cast<long>(allowed);
}

}  // namespace

namespace sysprobe {

void watch(int fd) {
  watched = fd;
  out = direction();
  in = direction();
}
void plan_write(const plan& p) {
  out.p = p;
  out.since_plan = 0;
}
void plan_read(const plan& p) {
  in.p = p;
  in.since_plan = 0;
}
unsigned int writes() { return out.calls; }
unsigned int reads() { return in.calls; }

int temp_file(const void* data, unsigned int n) {
  const char* dir = getenv("TMPDIR");
  char path[512];
  snprintf(path, sizeof path, "%s/brisk-sysprobe-XXXXXX", dir && *dir ? dir : "/tmp");
  int fd = mkstemp(path);
  if (fd < 0) {
    perror("mkstemp");
    abort();
  }
  // The name goes at once; the file lives on until its last descriptor is closed, so nothing is
  // left behind even if a test crashes.
  unlink(path);
  const char* p = static_cast<const char*>(data);
  for (unsigned int done = 0; done < n;) {
    // pwrite leaves the offset at 0 and does not pass through the interposed write, so filling the
    // file is not counted.
    ssize_t r = pwrite(fd, p + done, n - done, static_cast<off_t>(done));
    if (r <= 0) {
      perror("pwrite");
      abort();
    }
    done += static_cast<unsigned int>(r);
  }
  return fd;
}

unsigned int file_bytes(int fd, void* buf, unsigned int cap) {
  struct stat st;
  if (fstat(fd, &st) != 0) return 0;
  unsigned int size = static_cast<unsigned int>(st.st_size);
  if (!cap) return size;
  unsigned int want = size < cap ? size : cap, got = 0;
  while (got < want) {
    ssize_t r = pread(fd, static_cast<char*>(buf) + got, want - got, static_cast<off_t>(got));
    if (r <= 0) break;
    got += static_cast<unsigned int>(r);
  }
  return got;
}

int next_fd() {
  // dup picks the lowest free descriptor, and closing it makes that number the next one given out.
  // If descriptor 0 is closed, dup fails and open finds the lowest instead.
  int fd = dup(0);
  if (fd < 0) fd = open("/dev/null", O_RDONLY);
  close(fd);
  return fd;
}

}  // namespace sysprobe

/* The interposed calls. The kernel is reached by syscall(), so nothing here
 * comes back through these definitions. */
extern "C" ssize_t write(int fd, const void* p, size_t n) {
  // The second test keeps a call on descriptor -1 from matching when nothing is watched.
  if (fd == watched && fd >= 0) {
    long allowed = admit(out, n);
    if (allowed < 0) return -1;
    n = static_cast<size_t>(allowed);
  }
  return syscall(SYS_write, fd, p, n);
}

extern "C" ssize_t read(int fd, void* p, size_t n) {
  if (fd == watched && fd >= 0) {
    long allowed = admit(in, n);
    if (allowed < 0) return -1;
    n = static_cast<size_t>(allowed);
  }
  return syscall(SYS_read, fd, p, n);
}
