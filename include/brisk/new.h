/* Runtime support: allocation operators, the usable-size query and the
 * fatal stop.
 *
 * operator new never throws: it returns null when the heap is exhausted, so
 * code that can run out of memory must test the result (build with
 * -fcheck-new so that new-expressions skip the constructor on null).
 * The growable containers and strings do not use it: they call malloc and
 * end in the fatal stop when it fails, after pointing eAbortCause at a
 * message naming the operation. */
#ifndef BRISK_NEW_H
#define BRISK_NEW_H

#include <brisk/config.h>
#include <brisk/initializer_list.h>

namespace std {
struct nothrow_t {
  explicit nothrow_t() = default;
};
extern BRISK_API const nothrow_t nothrow;
enum class align_val_t : size_t {};
}

/* Null until a fatal stop; then the message of the operation that stopped
 * the process (read it in a SIGABRT handler). */
extern BRISK_API const char* eAbortCause;

/* The fatal stop of the headers' inline code (a node that cannot be had,
 * an index past the end of at()): as the library's own. */
[[noreturn]] inline void brisk_stop(const char* why) {
  eAbortCause = why;
  /* A SIGABRT handler must see the store. */
  __asm__ __volatile__("" ::: "memory");
  __builtin_abort();
}

/* What the start of every malloc block is aligned to on the C libraries
 * the library runs on (two words with glibc and uClibc-ng; musl gives
 * more): the containers refuse element types that need more. */
constexpr size_t brisk_malloc_alignment = 2 * sizeof(size_t);

/* Opt-in: from now on a fatal stop writes "fatal: " and eAbortCause on
 * descriptor 2 before the process dies of SIGABRT as before (a SIGABRT
 * without a cause writes nothing). Replaces any SIGABRT handler. */
BRISK_API void brisk_report_fatal();

/* Usable bytes of a malloc block, at least what was asked; 0 for null. */
extern "C" BRISK_API unsigned int malloc_usable_size_Impl(void* p);
BRISK_API unsigned int sizeOfAllocatedMem(void* p);
/* First byte past the usable part of p's block; null for null. */
BRISK_API void* endOfAllocatedMem(void* p);

BRISK_API void* operator new(size_t size);
BRISK_API void* operator new[](size_t size);
BRISK_API void operator delete(void* p) noexcept;
BRISK_API void operator delete[](void* p) noexcept;
BRISK_API void operator delete(void* p, size_t size) noexcept;
BRISK_API void operator delete[](void* p, size_t size) noexcept;

BRISK_API void* operator new(size_t size, const std::nothrow_t&) noexcept;
BRISK_API void* operator new[](size_t size, const std::nothrow_t&) noexcept;
BRISK_API void operator delete(void* p, const std::nothrow_t&) noexcept;
BRISK_API void operator delete[](void* p, const std::nothrow_t&) noexcept;

BRISK_API void* operator new(size_t size, std::align_val_t al);
BRISK_API void* operator new[](size_t size, std::align_val_t al);
BRISK_API void* operator new(size_t size, std::align_val_t al, const std::nothrow_t&) noexcept;
BRISK_API void* operator new[](size_t size, std::align_val_t al, const std::nothrow_t&) noexcept;
BRISK_API void operator delete(void* p, std::align_val_t al) noexcept;
BRISK_API void operator delete[](void* p, std::align_val_t al) noexcept;
BRISK_API void operator delete(void* p, size_t size, std::align_val_t al) noexcept;
BRISK_API void operator delete[](void* p, size_t size, std::align_val_t al) noexcept;
BRISK_API void operator delete(void* p, std::align_val_t al, const std::nothrow_t&) noexcept;
BRISK_API void operator delete[](void* p, std::align_val_t al, const std::nothrow_t&) noexcept;

/* Placement forms. They are exported for code built without this header;
 * here they are also given inline bodies (used for inlining only, never
 * emitted) so that constructing in place costs no call. */
#ifndef BRISK_BUILDING_PLACEMENT
#define BRISK_PLACEMENT_INLINE extern inline __attribute__((gnu_inline, always_inline))
BRISK_PLACEMENT_INLINE void* operator new(size_t, void* p) noexcept { return p; }
BRISK_PLACEMENT_INLINE void* operator new[](size_t, void* p) noexcept { return p; }
BRISK_PLACEMENT_INLINE void operator delete(void*, void*) noexcept {}
BRISK_PLACEMENT_INLINE void operator delete[](void*, void*) noexcept {}
#undef BRISK_PLACEMENT_INLINE
#else
BRISK_API void* operator new(size_t size, void* p) noexcept;
BRISK_API void* operator new[](size_t size, void* p) noexcept;
BRISK_API void operator delete(void* p, void* place) noexcept;
BRISK_API void operator delete[](void* p, void* place) noexcept;
#endif

#endif
