/* The runtime entry points, declared here as a caller compiled from the
 * library's interface sees them. Sizes are 32-bit unsigned, except those of
 * the allocation operators, which the language fixes as size_t. */
#ifndef ABI_DECL_RUNTIME_H
#define ABI_DECL_RUNTIME_H

#include <stddef.h>

/* One word, as wide as a pointer: 4 bytes on the 32-bit target. The
 * layouts below are written for both widths. */
enum { word = sizeof(void*) };

void* operator new(size_t size, void* p);
void* operator new[](size_t size, void* p);
void operator delete(void* p, void* q);
void operator delete[](void* p, void* q);

/* A guard variable as the Itanium C++ ABI lays it out: 64 bits. */
typedef long long guard;

extern "C" {
unsigned int malloc_usable_size(void* p);
unsigned int malloc_usable_size_Impl(void* p);
int __cxa_guard_acquire(guard* g);
void __cxa_guard_release(guard* g);
void __cxa_guard_abort(guard* g);
void __cxa_pure_virtual();
}

unsigned int sizeOfAllocatedMem(void* p);
void* endOfAllocatedMem(void* p);

extern const char* eAbortCause;

#endif
