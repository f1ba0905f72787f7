/* System-call probe, for the test programs named *_sys_test.cpp: the
 * program's own read and write, which the library binds to in place of
 * the C library's. Calls on the watched descriptor go to the kernel after a
 * plan has had its say (cut the count short, fail with an errno); calls on
 * any other descriptor go straight to the kernel. */
#ifndef BRISK_TEST_SYSPROBE_H
#define BRISK_TEST_SYSPROBE_H

namespace sysprobe {

/* What the calls of one direction on the watched descriptor do. */
struct plan {
  unsigned int chunk = 0;  /* each call moves at most this many bytes; 0: no limit */
  unsigned int at = 0;     /* the at-th call from now (1 = the next) goes wrong; 0: none */
  int error = 0;           /* ...by failing with this errno; 0: by moving `accept` bytes */
  unsigned int accept = 0; /* bytes moved by the call that goes wrong, if it does not fail */
  bool sticky = false;     /* every call from the at-th on goes wrong alike */
};

/* Starts afresh on fd: no plans, no calls counted. -1 watches nothing. */
void watch(int fd);
void plan_write(const plan& p);
void plan_read(const plan& p);
unsigned int writes(); /* calls on the watched descriptor since watch() */
unsigned int reads();

/* An unlinked temporary file holding n bytes, open for reading and writing
 * at offset 0. */
int temp_file(const void* data, unsigned int n);
/* Bytes of the file behind fd (up to cap), read from its start without
 * moving its offset; the file's size if cap is 0. */
unsigned int file_bytes(int fd, void* buf, unsigned int cap);
/* The descriptor that the next open() will return. */
int next_fd();

}  // namespace sysprobe

#endif
