/* Where the allocator keeps no boundary tag (musl), the usable-size query is
 * the C library's own: the library, and programs calling the name it
 * exports, get the allocator's answer for every kind of block. */
#include <dlfcn.h>
#include <stdlib.h>

#include <brisk/new.h>
#include "check.h"

extern "C" size_t malloc_usable_size(void* p);

#if !defined(__GLIBC__) && !defined(__UCLIBC__)
typedef size_t query(void*);

/* libc's definition itself, not the first one bound to the name. */
static query* libc_query() {
  void* libc = dlopen("libc.so", RTLD_NOW | RTLD_NOLOAD);
  return libc ? reinterpret_cast<query*>(dlsym(libc, "malloc_usable_size")) : nullptr;
}

TEST(query_is_the_allocators) {
  query* own = libc_query();
  if (!CHECK(own != nullptr)) return;
  CHECK(own != reinterpret_cast<query*>(&malloc_usable_size_Impl));
  CHECK_EQ(malloc_usable_size_Impl(nullptr), 0u);
  CHECK_EQ(malloc_usable_size(nullptr), static_cast<size_t>(0));
  /* Small slots of several size classes, then blocks mapped on their own. */
  static const unsigned int sizes[] = {1, 12, 13, 100, 1000, 4000, 40000, 131072, 200000, 1u << 21};
  void* blocks[sizeof sizes / sizeof *sizes];
  for (unsigned int i = 0; i < sizeof sizes / sizeof *sizes; ++i) {
    CONTEXT("malloc(%u)", sizes[i]);
    void* p = blocks[i] = malloc(sizes[i]);
    if (!CHECK(p != nullptr)) continue;
    unsigned int want = static_cast<unsigned int>(own(p));
    CHECK(want >= sizes[i]);
    CHECK_EQ(malloc_usable_size_Impl(p), want);
    CHECK_EQ(sizeOfAllocatedMem(p), want);
    CHECK_EQ(static_cast<unsigned int>(malloc_usable_size(p)), want);
    CHECK_EQ(endOfAllocatedMem(p), static_cast<void*>(static_cast<char*>(p) + want));
  }
  for (void* p : blocks) free(p);
}
#else
TEST(query_is_the_allocators) {
  check::skip("this C library's allocator keeps a boundary tag (runtime_test checks it)");
}
#endif
