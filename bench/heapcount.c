/* Peak heap in use, counted by standing in for the malloc family and
 * forwarding to glibc's own entry points. A block counts with its usable
 * size (what malloc_usable_size reports), so allocator slack is in the
 * figure and the header word is not.
 *
 * At exit it writes "peak P in_use U allocs A" to the file named by
 * BENCH_HEAP_OUT (appended), else to stderr; bench_heap_mark(label) writes
 * the figures of that moment with the label in front. */
#define _GNU_SOURCE
#include <errno.h>
#include <fcntl.h>
#include <malloc.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

extern void* __libc_malloc(size_t);
extern void __libc_free(void*);
extern void* __libc_realloc(void*, size_t);
extern void* __libc_calloc(size_t, size_t);
extern void* __libc_memalign(size_t, size_t);

static size_t in_use, peak;
static unsigned long allocs;

static void* counted(void* p) {
  if (p) {
    in_use += malloc_usable_size(p);
    if (in_use > peak) peak = in_use;
    allocs++;
  }
  return p;
}

void* malloc(size_t n) { return counted(__libc_malloc(n)); }

void free(void* p) {
  if (p) in_use -= malloc_usable_size(p);
  __libc_free(p);
}

void* calloc(size_t n, size_t m) { return counted(__libc_calloc(n, m)); }

void* realloc(void* p, size_t n) {
  size_t old = p ? malloc_usable_size(p) : 0;
  void* q = __libc_realloc(p, n);
  if (q) {
    in_use -= old;
    counted(q);
  } else if (p && n == 0) {
    in_use -= old; /* glibc frees on realloc(p, 0) */
  }
  return q;
}

void* memalign(size_t align, size_t n) { return counted(__libc_memalign(align, n)); }
void* aligned_alloc(size_t align, size_t n) { return counted(__libc_memalign(align, n)); }

int posix_memalign(void** out, size_t align, size_t n) {
  void* p = counted(__libc_memalign(align, n));
  if (!p) return ENOMEM;
  *out = p;
  return 0;
}

static char* put_num(char* s, unsigned long long v) {
  char d[24];
  int k = 0;
  do d[k++] = (char)('0' + v % 10); while (v /= 10);
  while (k) *s++ = d[--k];
  return s;
}

static char* put_str(char* s, const char* t) {
  size_t n = strlen(t);
  memcpy(s, t, n);
  return s + n;
}

void bench_heap_mark(const char* label) {
  char line[160];
  char* s = line;
  if (label) s = put_str(put_str(s, label), " ");
  s = put_str(s, "peak ");
  s = put_num(s, peak);
  s = put_str(s, " in_use ");
  s = put_num(s, in_use);
  s = put_str(s, " allocs ");
  s = put_num(s, allocs);
  *s++ = '\n';
  const char* path = getenv("BENCH_HEAP_OUT");
  int fd = path ? open(path, O_WRONLY | O_CREAT | O_APPEND, 0644) : 2;
  if (fd < 0) return;
  if (write(fd, line, (size_t)(s - line)) < 0) {
  }
  if (fd != 2) close(fd);
}

__attribute__((destructor)) static void report(void) { bench_heap_mark(0); }
