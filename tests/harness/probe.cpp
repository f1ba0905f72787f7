/*
 * Replaces the program's malloc family with an allocator that logs request sizes, can fail a
 * chosen call and reports usable sizes by a model. malloc notes the request, lets should_fail()
 * decide, then has take() reuse a freed block or carve one from the arena; free hands blocks back
 * through give(). calloc, realloc and the aligned forms go through malloc, so they share its log
 * and its failure countdown.
 */
#include "probe.h"

#include <errno.h>
#include <stddef.h>
#include <stdint.h>
#include <string.h>

/* A simple allocator over a static arena: every block has a 16-byte header
 * (its capacity and its request), freed blocks go to per-capacity lists. */
namespace {

enum { ALIGN = 16, HEADER = 16, ARENA = 192u << 20, CLASSES = 4096 };

alignas(ALIGN) unsigned char arena[ARENA];
size_t top;
void* free_small[CLASSES]; /* capacity (c / 16) < CLASSES */
void* free_large;          /* first fit, singly linked */

probe::model current = probe::DLMALLOC;

unsigned int n_calls, n_frees, n_live;
enum { LOG = 4096 };
unsigned int log_sizes[LOG];
unsigned int fail_k;

struct header {
  size_t cap;
  size_t req;
};

// Steps back from the payload to its header, so p must be a pointer that take() handed out.
header* head(void* p) { return reinterpret_cast<header*>(static_cast<unsigned char*>(p) - HEADER); }

void note(size_t n) {
  if (n_calls < LOG) log_sizes[n_calls] = static_cast<unsigned int>(n);
  ++n_calls;
}

// Counts down to the failing call and then rests at 0, so a single call fails for each fail_at().
bool should_fail() {
  if (!fail_k) return false;
  if (--fail_k == 0) return true;
  return false;
}

void* take(size_t n) {
  if (n > ARENA) return nullptr; /* also keeps the round-up below from wrapping */
  size_t cap = (n + ALIGN - 1) & ~static_cast<size_t>(ALIGN - 1);
  // Even a request of 0 gets 16 bytes, which gives it an address of its own and room for the
  // free-list link.
  if (cap == 0) cap = ALIGN;
  void* p = nullptr;
  if (cap / ALIGN < CLASSES) {
    void** slot = &free_small[cap / ALIGN];
    if (*slot) {
      p = *slot;
      *slot = *static_cast<void**>(p);
    }
  } else {
    for (void** link = &free_large; *link; link = static_cast<void**>(*link)) {
      // A reused block is not split and keeps its original cap, which may be larger than what is
      // needed now.
      if (head(*link)->cap >= cap) {
        p = *link;
        *link = *static_cast<void**>(p);
        break;
      }
    }
  }
  if (!p) {
    if (top + HEADER + cap > ARENA) return nullptr;
    p = arena + top + HEADER;
    top += HEADER + cap;
    head(p)->cap = cap;
  }
  head(p)->req = n;
  ++n_live;
  return p;
}

// The link overwrites the first bytes of the payload, while the header stays intact so that cap
// still picks the right list.
void give(void* p) {
  header* h = head(p);
  --n_live;
  if (h->cap / ALIGN < CLASSES) {
    *static_cast<void**>(p) = free_small[h->cap / ALIGN];
    free_small[h->cap / ALIGN] = p;
  } else {
    *static_cast<void**>(p) = free_large;
    free_large = p;
  }
}

size_t usable(void* p) {
  header* h = head(p);
  size_t u = probe::usable_for(static_cast<unsigned int>(h->req));
  // The cap matters if the model changes while a block is live: 16 bytes taken under EXACT have
  // cap 16, yet DLMALLOC would report 20.
  return u < h->cap ? u : h->cap;
}

}  // namespace

namespace probe {
void set_model(model m) { current = m; }
unsigned int usable_for(unsigned int n) {
  /* A request past the last chunk size has no slack to model. */
  if (current == EXACT || n > ~0u - 11) return n;
  // For 13 bytes the chunk is 24 and 20 are usable; for 1 byte the chunk is raised to 16 and 12
  // are usable.
  unsigned int chunk = (n + 4 + 7) & ~7u;
  if (chunk < 16) chunk = 16;
  return chunk - 4;
}
// n_live is kept, since blocks taken earlier are still to be freed.
void start() {

  n_calls = n_frees = 0;
}
unsigned int calls() { return n_calls; }
unsigned int request(unsigned int i) { return i < LOG ? log_sizes[i] : 0; }
unsigned int last_request() { return n_calls ? request(n_calls - 1) : 0; }
unsigned int frees() { return n_frees; }
unsigned int live() { return n_live; }
void fail_at(unsigned int k) { fail_k = k; }
}  // namespace probe

extern "C" {

void* malloc(size_t n) {
  // Noted before the failure test, so a call made to fail is counted and logged as well.
  note(n);
  if (should_fail()) {
    errno = ENOMEM;
    return nullptr;
  }
  /* Leave room for the model's slack inside the block's capacity. */
  void* p = take(probe::usable_for(static_cast<unsigned int>(n)) > n
                     ? probe::usable_for(static_cast<unsigned int>(n))
                     : n);
  // take() recorded the padded size; the true request goes back in because usable() applies the
  // model to it. Left at 20 for a request of 13, it would report 28.
  if (p) head(p)->req = n;
  else errno = ENOMEM;
  return p;
}

void free(void* p) {
  if (!p) return;
  ++n_frees;
  give(p);
}

void* calloc(size_t a, size_t b) {
  if (b && a > SIZE_MAX / b) {
    errno = ENOMEM;
    return nullptr;
  }
  void* p = malloc(a * b);
  // Reused blocks still hold old bytes, so the arena's initial zeros cannot be relied on.
  if (p) memset(p, 0, a * b);
  return p;
}

void* realloc(void* p, size_t n) {
  if (!p) return malloc(n);
  if (n == 0) {
    free(p);
    return nullptr;
  }
  // The new block is taken before the old one is released, so on failure the caller's block is
  // still valid and unchanged.
  void* q = malloc(n);
  if (!q) return nullptr;
  size_t old = head(p)->req;
  memcpy(q, p, old < n ? old : n);
  free(p);
  return q;
}

int posix_memalign(void** out, size_t al, size_t n) {
  if (al < sizeof(void*) || (al & (al - 1))) return EINVAL;
  if (al <= ALIGN) {
    void* p = malloc(n);
    if (!p) return ENOMEM;
    *out = p;
    return 0;
  }
  return ENOMEM; /* stronger alignment is not needed by the tests */
}

void* aligned_alloc(size_t al, size_t n) {
  void* p = nullptr;
  return posix_memalign(&p, al, n) == 0 ? p : nullptr;
}

void* memalign(size_t al, size_t n) { return aligned_alloc(al, n); }

size_t malloc_usable_size(void* p) { return p ? usable(p) : 0; }

}  // extern "C"
