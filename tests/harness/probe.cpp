#include "probe.h"

#include <errno.h>
#include <stddef.h>
#include <stdint.h>
#include <string.h>
#include <sys/mman.h>
#include <unistd.h>

/* A simple allocator over a static arena: every block has a 16-byte header
 * (its capacity and its request), freed blocks go to per-capacity lists. A
 * guarded block has pages of its own, its capacity marked GUARDED. */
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
bool guard_pending;

struct header {
  size_t cap;
  size_t req;
};

// Steps back from the payload to its header, so p must be a pointer that take() handed out.
header* head(void* p) { return reinterpret_cast<header*>(static_cast<unsigned char*>(p) - HEADER); }

/* Capacities are multiples of 8: the low bit is free. */
const size_t GUARDED = 1;
size_t capacity(const header* h) { return h->cap & ~GUARDED; }

size_t page_size() { return static_cast<size_t>(sysconf(_SC_PAGESIZE)); }
size_t page_round(size_t n) { return (n + page_size() - 1) & ~(page_size() - 1); }

/* The block's capacity (n rounded to 8) ends at an inaccessible page. */
void* take_guarded(size_t n) {
  if (n > ARENA) return nullptr;
  size_t cap = (n + 7) & ~static_cast<size_t>(7);
  size_t span = page_round(HEADER + cap);
  void* m = mmap(nullptr, span + page_size(), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (m == MAP_FAILED) return nullptr;
  unsigned char* region = static_cast<unsigned char*>(m);
  if (mprotect(region + span, page_size(), PROT_NONE) != 0) {
    munmap(m, span + page_size());
    return nullptr;
  }
  void* p = region + span - cap;
  head(p)->cap = cap | GUARDED;
  ++n_live;
  return p;
}

void give_guarded(void* p) {
  size_t cap = capacity(head(p));
  size_t span = page_round(HEADER + cap);
  munmap(static_cast<unsigned char*>(p) + cap - span, span + page_size());
}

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

void give(void* p) {
  header* h = head(p);
  --n_live;
  if (h->cap & GUARDED) return give_guarded(p);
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
  return u < capacity(h) ? u : capacity(h);
}

}  // namespace

namespace probe {
void set_model(model m) { current = m; }
unsigned int usable_for(unsigned int n) {
  /* A request past the last chunk size has no slack to model. */
  if (current == EXACT || n > ~0u - 11) return n;
  unsigned int chunk = (n + 4 + 7) & ~7u;
  if (chunk < 16) chunk = 16;
  return chunk - 4;
}
void start() {
  n_calls = n_frees = 0;
}
unsigned int calls() { return n_calls; }
unsigned int request(unsigned int i) { return i < LOG ? log_sizes[i] : 0; }
unsigned int last_request() { return n_calls ? request(n_calls - 1) : 0; }
unsigned int frees() { return n_frees; }
unsigned int live() { return n_live; }
void fail_at(unsigned int k) { fail_k = k; }
void guard_next() { guard_pending = true; }
}  // namespace probe

extern "C" {

void* malloc(size_t n) {
  note(n);
  if (should_fail()) {
    errno = ENOMEM;
    return nullptr;
  }
  /* Leave room for the model's slack inside the block's capacity. */
  size_t want = probe::usable_for(static_cast<unsigned int>(n)) > n
                    ? probe::usable_for(static_cast<unsigned int>(n))
                    : n;
  void* p = guard_pending ? take_guarded(want) : take(want);
  guard_pending = false;
  if (!p) {
    errno = ENOMEM;
    return nullptr;
  }
  head(p)->req = n;
  memset(p, probe::DIRT, usable(p));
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
