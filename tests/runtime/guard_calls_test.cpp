/* The system calls of the static-local guards in a program with one
 * thread. The guards reach the kernel only through the C library's
 * syscall(), which this program defines in its place (the library binds to
 * it as to any C library function), so every call is counted, under
 * qemu-user too. With one thread there is nobody to wake and nothing to
 * wait for: no futex call at all, and no call whatever on the 32-bit
 * targets; a 64-bit host asks for the thread id once per initialisation. */
#include <errno.h>
#include <stdarg.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "check.h"

extern "C" int __cxa_guard_acquire(unsigned char*);
extern "C" void __cxa_guard_release(unsigned char*);
extern "C" void __cxa_guard_abort(unsigned char*);

#ifndef SYS_futex
#define SYS_futex SYS_futex_time64
#endif

namespace {

unsigned int futex_calls, tid_calls, other_calls;

struct counts {
  unsigned int futex, tid, other;
};
counts since(const counts& c) {
  return counts{futex_calls - c.futex, tid_calls - c.tid, other_calls - c.other};
}
counts now() { return counts{futex_calls, tid_calls, other_calls}; }

/* What the guards may ask for per initialisation they run. */
const unsigned int TID_PER_INIT = sizeof(void*) > 4 ? 1 : 0;

bool quiet(const counts& c, unsigned int inits) {
  return CHECK_EQ(c.futex, 0u) & CHECK_EQ(c.tid, inits * TID_PER_INIT) & CHECK_EQ(c.other, 0u);
}

}  // namespace

/* One thread: a wake finds no waiter, the thread id is the process id.
 * A wait would never end, so it fails instead of blocking. */
extern "C" long syscall(long number, ...) {
  if (number == SYS_futex) {
    ++futex_calls;
    va_list ap;
    va_start(ap, number);
    va_arg(ap, void*);
    long op = va_arg(ap, long);
    va_end(ap);
    if ((op & 127) == 1) return 0; /* FUTEX_WAKE */
    errno = EAGAIN;
    return -1;
  }
  if (number == SYS_gettid) {
    ++tid_calls;
    return getpid();
  }
  ++other_calls;
  errno = ENOSYS;
  return -1;
}

namespace {

int __attribute__((noinline)) made(int v) {
  __asm__ __volatile__("" : "+r"(v));
  return v;
}

int first_static() {
  static int v = made(5);
  return v;
}

/* An initialiser that needs another static: two initialisations, nested. */
int inner_static() {
  static int v = made(7);
  return v;
}
int outer_static() {
  static int v = inner_static() + made(1);
  return v;
}

}  // namespace

TEST(first_use_of_a_static_on_one_thread) {
  counts c = now();
  CHECK_EQ(first_static(), 5);
  quiet(since(c), 1);
  c = now();
  CHECK_EQ(first_static(), 5);
  quiet(since(c), 0);
}

TEST(nested_initialisations_on_one_thread) {
  counts c = now();
  CHECK_EQ(outer_static(), 8);
  CHECK_EQ(inner_static(), 7);
  quiet(since(c), 2);
}

/* The guard driven as compiled code drives it, abort included (which only
 * an initialiser that throws reaches). */
TEST(acquire_abort_release_on_one_thread) {
  alignas(8) unsigned char g[8] = {};
  counts c = now();
  CHECK_EQ(__cxa_guard_acquire(g), 1);
  __cxa_guard_abort(g);
  CHECK_EQ(__cxa_guard_acquire(g), 1);
  __cxa_guard_release(g);
  CHECK_EQ(__cxa_guard_acquire(g), 0);
  quiet(since(c), 2);
}
