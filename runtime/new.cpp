/* Allocation operators: straight to the C library, null on exhaustion. */
#include <stdlib.h>

#include <brisk/new.h>
#include "runtime/internal.h"

namespace std {
const nothrow_t nothrow{};
}

// A size of 0 reaches malloc as it is, so whether the result is null or a unique pointer is the C
// library's choice.
BRISK_REPLACEABLE void* operator new(size_t size) { return malloc(size); }
BRISK_REPLACEABLE void* operator new[](size_t size) { return malloc(size); }
// Every delete here ends in free, which ignores null, so a block from any new above or below can
// go to any of them.
BRISK_REPLACEABLE void operator delete(void* p) noexcept { free(p); }
BRISK_REPLACEABLE void operator delete[](void* p) noexcept { free(p); }
// The size is dropped: free finds the block's extent by itself.
BRISK_REPLACEABLE void operator delete(void* p, size_t) noexcept { free(p); }
BRISK_REPLACEABLE void operator delete[](void* p, size_t) noexcept { free(p); }

BRISK_REPLACEABLE void* operator new(size_t size, const std::nothrow_t&) noexcept { return malloc(size); }
BRISK_REPLACEABLE void* operator new[](size_t size, const std::nothrow_t&) noexcept { return malloc(size); }
// Called by a nothrow new expression whose constructor throws.
BRISK_REPLACEABLE void operator delete(void* p, const std::nothrow_t&) noexcept { free(p); }
BRISK_REPLACEABLE void operator delete[](void* p, const std::nothrow_t&) noexcept { free(p); }

static void* aligned(size_t size, std::align_val_t al) {
  size_t a = static_cast<size_t>(al);
  // posix_memalign also wants a multiple of the pointer size. With 8-byte pointers an alignment of
  // 4 becomes 8; a larger power of two is a multiple already.
  if (a < sizeof(void*)) a = sizeof(void*);
  void* p;
  /* posix_memalign rejects an alignment that is no power of two. */
  if (posix_memalign(&p, a, size ? size : 1) != 0) return nullptr;
  // Read only after success, as p is not initialised. The C library lets free release such a
  // block, so the aligned deletes below need neither alignment nor a separate path.
  return p;
}

BRISK_REPLACEABLE void* operator new(size_t size, std::align_val_t al) { return aligned(size, al); }
BRISK_REPLACEABLE void* operator new[](size_t size, std::align_val_t al) { return aligned(size, al); }
BRISK_REPLACEABLE void* operator new(size_t size, std::align_val_t al, const std::nothrow_t&) noexcept { return aligned(size, al); }
BRISK_REPLACEABLE void* operator new[](size_t size, std::align_val_t al, const std::nothrow_t&) noexcept { return aligned(size, al); }
BRISK_REPLACEABLE void operator delete(void* p, std::align_val_t) noexcept { free(p); }
BRISK_REPLACEABLE void operator delete[](void* p, std::align_val_t) noexcept { free(p); }
BRISK_REPLACEABLE void operator delete(void* p, size_t, std::align_val_t) noexcept { free(p); }
BRISK_REPLACEABLE void operator delete[](void* p, size_t, std::align_val_t) noexcept { free(p); }
BRISK_REPLACEABLE void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { free(p); }
BRISK_REPLACEABLE void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { free(p); }
