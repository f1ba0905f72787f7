/*
 * Exercises the runtime support of libbrisk: usable-size queries, forms of operator new and
 * delete, static-local guards and the pure-virtual trap. Usable sizes are checked against the
 * request and, on glibc, against the C library's own query, whose address must be looked up before
 * use. That comparison runs over blocks allocated in two threads, so that different kinds of chunk
 * are met. Guard and trap functions are called directly, as compiled code would call them.
 */
#include <dlfcn.h>
#include <pthread.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <brisk/new.h>
#include "check.h"

extern "C" int __cxa_guard_acquire(unsigned char*);
extern "C" void __cxa_guard_release(unsigned char*);
extern "C" void __cxa_guard_abort(unsigned char*);
extern "C" void __cxa_pure_virtual();

/* Keeps the optimiser from reasoning about a pointer (operator new is
 * assumed never to return null). */
template <class T>
static T opaque(T v) {
  // The empty asm claims to read and change v, so the compiler must forget what it knew; otherwise
  // a null check on the result of operator new could be folded away.
  __asm__ __volatile__("" : "+r"(v));
  return v;
}

TEST(usable_size_of_null) {
  CHECK_EQ(sizeOfAllocatedMem(nullptr), 0u);
  CHECK_EQ(endOfAllocatedMem(nullptr), nullptr);
  CHECK_EQ(malloc_usable_size_Impl(nullptr), 0u);
}

TEST(usable_size_covers_request) {
  static const unsigned int sizes[] = {0, 1, 7, 8, 9, 15, 16, 17, 100, 1000, 4096, 65535, 200000, 1u << 20};
  for (unsigned int n : sizes) {
    CONTEXT("malloc(%u)", n);
    char* p = static_cast<char*>(malloc(n));
    // Holds for n = 0 too: the allocator must return a real block there.
    CHECK(p != nullptr);
    unsigned int u = sizeOfAllocatedMem(p);
    CHECK(u >= n);
    CHECK_EQ(endOfAllocatedMem(p), static_cast<void*>(p + u));
    // A size reported too large would make this write run into the neighbouring block.
    memset(p, 0xa5, u); /* all of it is the owner's */
    free(p);
  }
}

/* glibc's own query gives what its allocator really gives; uClibc-ng's
 * (which defines __GLIBC__ too) does not, and boundary_tag_test checks its
 * chunks against the allocator itself. */
#if defined(__GLIBC__) && !defined(__UCLIBC__)
/* The C library's own query, found past libbrisk's interposing definition. */
static size_t (*libc_query)(void*);
// Needs a successful find_libc_usable() first, since libc_query starts out null.
static unsigned int libc_usable(void* p) { return static_cast<unsigned int>(libc_query(p)); }

static bool find_libc_usable() {
  // RTLD_NOLOAD yields a handle only if this libc is already in the process, so no second copy is
  // brought in.
  void* h = dlopen("libc.so.6", RTLD_NOW | RTLD_NOLOAD);
  if (!h) return false;
  libc_query = reinterpret_cast<size_t (*)(void*)>(dlsym(h, "malloc_usable_size"));
  return libc_query != nullptr;
}

// Reads the word before the block, where glibc keeps the chunk size with flags in its low bits.
// Valid only for live blocks of that allocator, hence the skip for foreign ones.
static size_t tag(void* p) { return reinterpret_cast<size_t*>(p)[-1]; }

// Must start zeroed, because alloc_in_thread appends at n; entry i then belongs to probe_sizes[i].
struct blocks {
  void* p[64];
  unsigned int n;
};

// By default glibc maps requests from about 131072 bytes up, and freeing a mapped block can raise
// that threshold; 1u << 21 leaves a margin above it.
static const unsigned int probe_sizes[] = {1, 8, 12, 13, 24, 25, 100, 1000, 4000, 100000, 131072, 200000, 300001, 1u << 21};

static void* alloc_in_thread(void* arg) {
  blocks* b = static_cast<blocks*>(arg);
  for (unsigned int n : probe_sizes) b->p[b->n++] = malloc(n);
  return nullptr;
}

/* Mapped chunks (flag 2) and chunks of another thread's arena (flag 4) must
 * report exactly what the allocator reports. */
TEST(usable_size_matches_allocator) {
  if (check::foreign_allocator()) return check::skip("allocator replaced by a sanitizer or valgrind");
  if (!CHECK(find_libc_usable())) return;
  blocks mine = {}, theirs = {};
  alloc_in_thread(&mine);
  pthread_t t;
  CHECK_EQ(pthread_create(&t, nullptr, alloc_in_thread, &theirs), 0);
  // The join must come before theirs is read; the blocks outlive their thread and are freed here.
  pthread_join(t, nullptr);
  bool saw_mapped = false, saw_arena = false;
  for (blocks* b : {&mine, &theirs}) {
    for (unsigned int i = 0; i < b->n; ++i) {
      void* p = b->p[i];
      CONTEXT("%s block of %u bytes, tag %#lx", b == &mine ? "main" : "thread", probe_sizes[i],
              static_cast<unsigned long>(tag(p)));
      saw_mapped |= (tag(p) & 2) != 0;
      saw_arena |= (tag(p) & 4) != 0;
      CHECK_EQ(malloc_usable_size_Impl(p), libc_usable(p));
      CHECK_EQ(sizeOfAllocatedMem(p), libc_usable(p));
    }
  }
  CHECK(saw_mapped); /* the fixture must reach both kinds of chunk */
  CHECK(saw_arena);
  for (blocks* b : {&mine, &theirs})
    for (unsigned int i = 0; i < b->n; ++i) free(b->p[i]);
}
#endif

TEST(placement_forms) {
  alignas(8) char buf[16] = "abcdefghijklmno";
  CHECK_EQ(::operator new(0, buf), static_cast<void*>(buf));
  CHECK_EQ(::operator new[](3, buf + 1), static_cast<void*>(buf + 1));
  ::operator delete(buf, buf);
  ::operator delete[](buf, buf);
  // Placement delete must leave the buffer alone: all 16 bytes, terminator included, are compared.
  CHECK_BYTES(buf, 16u, "abcdefghijklmno", 16u);
}

TEST(allocation_forms) {
  void* p = ::operator new(24);
  CHECK(opaque(p) != nullptr);
  memset(p, 1, 24);
  ::operator delete(p, 24);
  p = ::operator new[](0);
  CHECK(opaque(p) != nullptr);
  ::operator delete[](p);
  p = ::operator new(5, std::nothrow);
  CHECK(p != nullptr);
  ::operator delete(p, std::nothrow);
  for (size_t al : {16u, 64u, 256u, 4096u}) {
    CONTEXT("alignment %u", static_cast<unsigned int>(al));
    // Neither 40 nor 3 is a multiple of any alignment tried, so sizes that do not divide evenly
    // are covered.
    void* a = ::operator new(40, static_cast<std::align_val_t>(al));
    CHECK(opaque(a) != nullptr);
    CHECK_EQ(reinterpret_cast<uintptr_t>(a) % al, static_cast<uintptr_t>(0));
    ::operator delete(a, 40, static_cast<std::align_val_t>(al));
    a = ::operator new[](3, static_cast<std::align_val_t>(al), std::nothrow);
    CHECK_EQ(reinterpret_cast<uintptr_t>(a) % al, static_cast<uintptr_t>(0));
    ::operator delete[](a, static_cast<std::align_val_t>(al), std::nothrow);
  }
}

/* Exhaustion is reported by null alone: no stop, no handler. */
TEST(new_returns_null_when_exhausted) {
  if (check::foreign_allocator()) return check::skip("sanitizer reports exhaustion itself");
  // Half the address range, 2^63 with a 64-bit size_t, which no allocator can supply.
  const size_t huge = opaque(static_cast<size_t>(-1) / 2 + 1);
  CHECK(opaque(::operator new(huge)) == nullptr);
  CHECK(opaque(::operator new[](huge)) == nullptr);
  CHECK(::operator new(huge, std::nothrow) == nullptr);
  CHECK(::operator new[](huge, std::nothrow) == nullptr);
  CHECK(opaque(::operator new(huge, std::align_val_t(64))) == nullptr);
  CHECK(::operator new[](huge, std::align_val_t(64), std::nothrow) == nullptr);
  CHECK_EQ(eAbortCause, static_cast<const char*>(nullptr));
}

TEST(static_local_guards) {
  // Acquire returns 1 when the caller must run the initialiser. Abort leaves the first byte 0, so
  // the next acquire gives 1 again; release sets it to 1, and later acquires give 0.
  unsigned char g[8] = {};
  CHECK_EQ(__cxa_guard_acquire(g), 1);
  __cxa_guard_abort(g);
  CHECK_EQ(g[0], 0);
  CHECK_EQ(__cxa_guard_acquire(g), 1);
  __cxa_guard_release(g);
  CHECK_EQ(g[0], 1);
  CHECK_EQ(__cxa_guard_acquire(g), 0);
  CHECK_EQ(__cxa_guard_acquire(g), 0);
}

struct base {
  base() { hook(); }
  virtual ~base() {}
  void hook() { f(); } /* reaches the pure slot while base is being built */
  virtual void f() = 0;
};
// The override makes the class constructible but does not help during base's constructor, when the
// dynamic type is still base.
struct derived : base {
  void f() override {}
};

TEST(pure_virtual_call_stops) {
  CHECK_FATAL(derived d, "pure virtual function called");
  CHECK_FATAL(__cxa_pure_virtual(), "pure virtual function called");
}
