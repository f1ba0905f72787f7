/* Static-local guards of the Itanium C++ ABI, safe for a first use from
 * several threads at once, with no libpthread: the C library's syscall and
 * the compiler's atomic builtins (ll/sc on MIPS32) are all it takes.
 *
 * The guard is 64 bits, aligned as such by the compiler. Its first byte,
 * the one at its address, is 0 until the initialisation has completed and
 * 1 after; compiled code tests it inline with an acquire load and calls
 * acquire only while it reads 0. The first 4-byte word of the guard holds
 * that byte, the in-progress mark in the second byte and a waiters flag in
 * the third: it is the futex word, so that one atomic operation sees all
 * three. Which bits of the word those bytes are depends on the byte order
 * (on big-endian mips the first byte is the word's most significant one).
 * The second word names the thread that runs the initialiser.
 *
 * Release and abort wake only when a waiter has said so, so that a program
 * with one thread makes no system call here (on the 32-bit targets; see
 * self() for 64-bit hosts). Release publishes the object with a
 * release store of the word, which the inline acquire load of the first
 * byte and the acquire load below pair with. */
#include <errno.h>
#include <limits.h>
#include <stdint.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <brisk/config.h>
#include "runtime/internal.h"

#ifndef SYS_futex
#define SYS_futex SYS_futex_time64 /* 32-bit targets that dropped the old call; no timeout here */
#endif

/* MIPS16e has no ll/sc: compiled as MIPS16 the atomics below would become
 * calls into libgcc's helpers. Every function here keeps the full
 * instruction set (one of the other mode would not be inlined). */
#ifdef __mips16
#define GUARD_ISA __attribute__((nomips16))
#else
#define GUARD_ISA
#endif

namespace {

typedef unsigned int guard_word __attribute__((may_alias));

/* The bit that makes byte k of a guard word 1. */
constexpr unsigned int byte_bit(unsigned int k) {
#if __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
  return 1u << (8 * (3 - k));
#else
  return 1u << (8 * k);
#endif
}

enum : unsigned int { DONE = byte_bit(0), BUSY = byte_bit(1), WAITING = byte_bit(2) };
enum { FUTEX_WAIT_PRIVATE = 128, FUTEX_WAKE_PRIVATE = 129 };

GUARD_ISA guard_word* state(unsigned char* g) { return reinterpret_cast<guard_word*>(g); }
GUARD_ISA guard_word* owner(unsigned char* g) { return reinterpret_cast<guard_word*>(g) + 1; }

GUARD_ISA void futex(guard_word* w, int op, unsigned int value) {
  syscall(SYS_futex, w, static_cast<long>(op), static_cast<long>(value), 0L);
}

/* Who initialises, for the recursion check: a word that no two live
 * threads share. Where a pointer fits in it (the 32-bit targets), the
 * address of the caller's errno, which every C library keeps per thread
 * without libpthread, for the cost of a call; elsewhere the thread id, for
 * a system call. Either only on the way to an initialisation. */
GUARD_ISA unsigned int self() {
#if __SIZEOF_POINTER__ <= 4
  return static_cast<unsigned int>(reinterpret_cast<uintptr_t>(&errno));
#else
  return static_cast<unsigned int>(syscall(SYS_gettid));
#endif
}

/* Ends the initialisation with the word at done (release) or 0 (abort,
 * which leaves it for a waiter to run again); wakes all waiters, as the
 * one of them that runs it next does not know about the others. */
GUARD_ISA void finish(unsigned char* g, unsigned int done) {
  __atomic_store_n(owner(g), 0u, __ATOMIC_RELAXED);
  if (__atomic_exchange_n(state(g), done, __ATOMIC_RELEASE) & WAITING)
    futex(state(g), FUTEX_WAKE_PRIVATE, INT_MAX);
}

}  // namespace

extern "C" GUARD_ISA BRISK_API BRISK_REPLACEABLE int __cxa_guard_acquire(unsigned char* g) {
  guard_word* w = state(g);
  unsigned int me = 0;
  unsigned int v = __atomic_load_n(w, __ATOMIC_ACQUIRE);
  for (;;) {
    if (v & DONE) return 0;
    if (!(v & BUSY)) {
      if (__atomic_compare_exchange_n(w, &v, v | BUSY, false, __ATOMIC_ACQUIRE, __ATOMIC_ACQUIRE)) {
        __atomic_store_n(owner(g), me ? me : self(), __ATOMIC_RELAXED);
        return 1;
      }
      continue;
    }
    /* Only this thread ever stores its own name here, and it clears it
     * before the guard is free again: finding it means re-entry. */
    if (!me) me = self();
    if (__atomic_load_n(owner(g), __ATOMIC_RELAXED) == me)
      brisk_fatal("function-local static initialised recursively");
    if (!(v & WAITING) &&
        !__atomic_compare_exchange_n(w, &v, v | WAITING, false, __ATOMIC_ACQUIRE, __ATOMIC_ACQUIRE))
      continue;
    /* Returns at once if the word has changed meanwhile. */
    futex(w, FUTEX_WAIT_PRIVATE, v | WAITING);
    v = __atomic_load_n(w, __ATOMIC_ACQUIRE);
  }
}

extern "C" GUARD_ISA BRISK_API BRISK_REPLACEABLE void __cxa_guard_release(unsigned char* g) { finish(g, DONE); }
extern "C" GUARD_ISA BRISK_API BRISK_REPLACEABLE void __cxa_guard_abort(unsigned char* g) { finish(g, 0); }
