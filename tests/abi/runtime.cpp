/* The runtime entry points: allocation operators in all their forms, the
 * usable-size query, guards and the pure-virtual trap. */
#include <stdlib.h>
#include <string.h>

#include "decl_runtime.h"
#include "expect.h"

TEST(operators_allocate_blocks_the_usable_size_query_measures) {
  void* p = ::operator new(24);
  EXPECT(p != nullptr);
  EXPECT(sizeOfAllocatedMem(p) >= 24u);
  EXPECT_EQ(malloc_usable_size(p), sizeOfAllocatedMem(p));
  // The end is counted from the usable size, which may exceed the 24 bytes asked for.
  EXPECT_EQ(endOfAllocatedMem(p), static_cast<void*>(static_cast<char*>(p) + sizeOfAllocatedMem(p)));
  ::operator delete(p);
  void* a = ::operator new[](100);
  EXPECT(a != nullptr);
  EXPECT(sizeOfAllocatedMem(a) >= 100u);
  ::operator delete[](a);
  // Under a sanitizer or valgrind, malloc hands out blocks of another heap, which the library's
  // own query cannot be asked about.
  if (!expect::foreign_allocator()) {
    void* m = malloc(40);
    EXPECT(malloc_usable_size_Impl(m) >= 40u);
    EXPECT_EQ(malloc_usable_size_Impl(m), sizeOfAllocatedMem(m));
    free(m);
  }
}

TEST(null_has_no_usable_size) {
  EXPECT_EQ(sizeOfAllocatedMem(nullptr), 0u);
  EXPECT_EQ(malloc_usable_size(nullptr), 0u);
  EXPECT_EQ(malloc_usable_size_Impl(nullptr), 0u);
  EXPECT_EQ(endOfAllocatedMem(nullptr), nullptr);
}

TEST(placement_forms_return_their_pointer) {
  char buf[8] = "abcdefg";
  EXPECT_EQ(::operator new(0, buf), static_cast<void*>(buf));
  EXPECT_EQ(::operator new[](5, buf + 1), static_cast<void*>(buf + 1));
  ::operator delete(buf, buf);
  ::operator delete[](buf, buf);
  // The placement deletes above must leave the buffer as it was.
  EXPECT_TEXT(buf, 7, "abcdefg");
}

TEST(guards_test_and_set_their_first_byte) {
  guard g = 0;
  // 1 tells the caller to initialise. An abort leaves the guard open, so the next acquire gives 1
  // again; a release sets the first byte, and from then on acquire gives 0.
  EXPECT_EQ(__cxa_guard_acquire(&g), 1);
  __cxa_guard_abort(&g);
  EXPECT_EQ(__cxa_guard_acquire(&g), 1);
  __cxa_guard_release(&g);
  EXPECT_EQ(*reinterpret_cast<unsigned char*>(&g), 1u);
  EXPECT_EQ(__cxa_guard_acquire(&g), 0);
}

namespace {

// The unused parameter fits the signature that EXPECT_FATAL calls in the child.
void pure(void*) { __cxa_pure_virtual(); }

}  // namespace

TEST(pure_virtual_trap_is_the_fatal_stop) {
  // Null beforehand, so the message the child reports can only have been set by the trap.
  EXPECT_EQ(eAbortCause, nullptr);
  EXPECT_FATAL(pure, nullptr, "pure virtual function called");
}
