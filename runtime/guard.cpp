/* Static-local guards of the Itanium C++ ABI: only the guard's first byte
 * is used. No lock and no waiting: a function-local static must be reached
 * first from one thread. */
#include <brisk/config.h>
#include "runtime/internal.h"

extern "C" BRISK_API BRISK_REPLACEABLE int __cxa_guard_acquire(unsigned char* g) { return *g == 0; }
extern "C" BRISK_API BRISK_REPLACEABLE void __cxa_guard_release(unsigned char* g) { *g = 1; }
extern "C" BRISK_API BRISK_REPLACEABLE void __cxa_guard_abort(unsigned char*) {}
