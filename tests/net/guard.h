/* Runs a parser over a text three ways: NUL-terminated with its length,
 * unterminated with its last byte right before an unreadable page, and
 * NUL-terminated before that page with a length far beyond the NUL. A
 * parser that reads past its length or past a NUL crashes on the page. */
#ifndef BRISK_TEST_NET_GUARD_H
#define BRISK_TEST_NET_GUARD_H

#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <unistd.h>

#include "check.h"

namespace guard {

/* First byte of the unreadable page; the page before it is readable. */
inline char* fence() {
  static char* end;
  if (!end) {
    size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    void* p = mmap(nullptr, 2 * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) abort();
    end = static_cast<char*>(p) + page;
    if (mprotect(end, page, PROT_NONE) != 0) abort();
  }
  return end;
}

/* n bytes of p copied to end right at the fence. */
inline const char* at_fence(const void* p, unsigned int n) {
  char* q = fence() - n;
  memcpy(q, p, n);
  return q;
}

/* f(text, length) for each placement of text (up to its NUL). */
template <class F>
void each_placement(const char* text, F f) {
  unsigned int n = static_cast<unsigned int>(strlen(text));
  {
    CONTEXT("terminated, length %u", n);
    f(text, n);
  }
  {
    CONTEXT("unterminated before an unreadable page, length %u", n);
    f(at_fence(text, n), n);
  }
  {
    CONTEXT("NUL before an unreadable page, length 4294967295");
    f(at_fence(text, n + 1), 4294967295u);
  }
}

}  // namespace guard

#endif
