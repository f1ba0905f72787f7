#include <brisk/new.h>
#include "runtime/internal.h"

const char* eAbortCause;

/* Out of line: in the cold callers below a call is shorter than the stop. */
__attribute__((noinline)) void brisk_fatal(const char* msg) { brisk_stop(msg); }

extern "C" BRISK_API BRISK_REPLACEABLE void __cxa_pure_virtual() { brisk_fatal("pure virtual function called"); }
/* Compilers fill the vtable slot of a deleted virtual function with it;
 * only a caller built against another declaration can reach it. */
extern "C" BRISK_API void __cxa_deleted_virtual() { brisk_fatal("deleted virtual function called"); }
