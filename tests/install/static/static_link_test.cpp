/* Linked with -static against libbrisk.a, whose usable-size query meets the
 * C library's own in libc.a. The link must bind the one libbrisk.so binds:
 * where the allocator keeps a size word (glibc, uClibc-ng), the library's
 * reader, as libbrisk.so comes before the C library in the lookup order;
 * elsewhere (musl) the C library's, which libbrisk.so asks through the
 * dynamic linker. Either way the answers are the allocator's, and the fatal
 * stop and the static-local guards work as in a dynamic program. */
#include <stdlib.h>

#include <brisk/new.h>
#include <brisk/string.h>
#include "check.h"

extern "C" size_t malloc_usable_size(void* p);
typedef size_t query(void*);

#if defined(__UCLIBC__)
/* uClibc-ng's query has no other name, and the reader is bound in its
 * place: its answers are held against the requests alone. */
static query* const allocators_query = nullptr;
static const bool library_reader_bound = true;
#elif defined(__GLIBC__)
/* glibc's query under its own name, which nothing else takes. */
extern "C" size_t __malloc_usable_size(void* p);
static query* const allocators_query = __malloc_usable_size;
static const bool library_reader_bound = true;
#else
/* The name is the C library's here. */
static query* const allocators_query = malloc_usable_size;
static const bool library_reader_bound = false;
#endif

/* Small blocks of several size classes, then blocks mapped on their own. */
static const unsigned int sizes[] = {1, 12, 13, 100, 1000, 4000, 40000, 131072, 200000, 1u << 21};

TEST(usable_size_query_bound_as_in_the_shared_library) {
  if (check::foreign_allocator()) return check::skip("allocator replaced by a sanitizer or valgrind");
  query* bound = malloc_usable_size;
  CHECK_EQ(bound == reinterpret_cast<query*>(&malloc_usable_size_Impl), library_reader_bound);
  CHECK_EQ(malloc_usable_size_Impl(nullptr), 0u);
  CHECK_EQ(sizeOfAllocatedMem(nullptr), 0u);
  CHECK(endOfAllocatedMem(nullptr) == nullptr);
  for (unsigned int n : sizes) {
    CONTEXT("malloc(%u)", n);
    char* p = static_cast<char*>(malloc(n));
    if (!CHECK(p != nullptr)) continue;
    unsigned int want = allocators_query ? static_cast<unsigned int>(allocators_query(p))
                                         : malloc_usable_size_Impl(p);
    CHECK(want >= n);
    CHECK_EQ(malloc_usable_size_Impl(p), want);
    CHECK_EQ(static_cast<unsigned int>(malloc_usable_size(p)), want);
    CHECK_EQ(sizeOfAllocatedMem(p), want);
    CHECK_EQ(endOfAllocatedMem(p), static_cast<void*>(p + want));
    free(p);
  }
}

struct base {
  base() { hook(); }
  virtual ~base() {}
  void hook() { f(); } /* reaches the pure slot while base is being built */
  virtual void f() = 0;
};
struct derived : base {
  void f() override {}
};

TEST(fatal_stops_name_their_cause) {
  CHECK_FATAL(derived d, "pure virtual function called");
  CHECK_FATAL(string s; s.reserve(0xfffffff9u), "string::reserve out of memory");
  CHECK_FATAL(string s(0xfffffff8u, 'x'), "string::allocateBlock out of memory");
}

static unsigned int built;

static unsigned int& once() {
  static unsigned int value = ++built;
  return value;
}

TEST(function_local_static_built_once) {
  built = 0;
  unsigned int* first = &once();
  CHECK_EQ(*first, 1u);
  CHECK(&once() == first);
  CHECK_EQ(built, 1u);
}
