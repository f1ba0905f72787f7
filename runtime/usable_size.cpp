/* Usable size of a malloc block, read from the boundary tag that a
 * dlmalloc-style allocator (uClibc, glibc) keeps in the word before it, or
 * asked of the C library where its allocator keeps no such tag (musl). */
#include <stdlib.h>

#include <brisk/new.h>
#include "runtime/internal.h"

#if defined(__GLIBC__) || defined(__UCLIBC__)
#define SIZE_WORD 1
#endif

#if defined(SIZE_WORD)

/* Flag bits of the tag: 1 previous chunk in use, 2 mapped chunk, 4 chunk of
 * a secondary arena (glibc: blocks another thread allocated). The size is
 * the rest. */
enum : size_t { MAPPED = 2, FLAGS = 7 };

extern "C" unsigned int malloc_usable_size_Impl(void* p) {
  if (!p) return 0;
  size_t w = reinterpret_cast<const size_t*>(p)[-1];
  size_t chunk = w & ~static_cast<size_t>(FLAGS);
  /* A mapped chunk has no neighbour whose first word it may borrow: its
   * flag, times half a word, is that word (no select: every append asks). */
  size_t overhead = sizeof(size_t) + (w & MAPPED) * (sizeof(size_t) / 2);
  return static_cast<unsigned int>(chunk - overhead);
}
#elif defined(BRISK_STATIC)

/* A static program has no dynamic linker to look past the library's name:
 * the archive leaves malloc_usable_size to the C library (or to the
 * program, whose definition the link binds first) and refers to it alone. */
extern "C" unsigned int malloc_usable_size_Impl(void* p) {
  return static_cast<unsigned int>(malloc_usable_size(p));
}
#else
#include <dlfcn.h>

/* The alias below comes before the C library in the lookup order, so its
 * query is looked up past this library. Found on first use, as the first
 * caller may be another library's initialiser that runs before ours; a
 * racing first use stores the same word. */
extern "C" unsigned int malloc_usable_size_Impl(void* p) {
  typedef size_t query(void*);
  static query* libc_query;
  if (!p) return 0;
  if (!libc_query) libc_query = reinterpret_cast<query*>(dlsym(RTLD_NEXT, "malloc_usable_size"));
  return static_cast<unsigned int>(libc_query(p));
}
#endif

/* Weak, and typed as the C libraries declare it, so that it stands in for
 * (or gives way to) their query. */
#if defined(SIZE_WORD) || !defined(BRISK_STATIC)
#if defined(__clang__)
extern "C" BRISK_API size_t malloc_usable_size(void* p) __attribute__((weak, alias("malloc_usable_size_Impl")));
#else
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wattribute-alias"
/* (Without -fPIC, g++ finds the target cannot throw and would want that
 * said of the alias too.) */
#pragma GCC diagnostic ignored "-Wmissing-attributes"
extern "C" BRISK_API size_t malloc_usable_size(void* p) __attribute__((weak, alias("malloc_usable_size_Impl")));
#pragma GCC diagnostic pop
#endif
#endif

unsigned int sizeOfAllocatedMem(void* p) {
  return p ? static_cast<unsigned int>(malloc_usable_size(p)) : 0;
}

void* endOfAllocatedMem(void* p) {
  return p ? static_cast<char*>(p) + malloc_usable_size(p) : nullptr;
}
