/* Library-internal runtime helpers (hidden). */
#ifndef BRISK_RUNTIME_INTERNAL_H
#define BRISK_RUNTIME_INTERNAL_H

#include <stddef.h>

/* Points eAbortCause at msg, then abort(). */
[[noreturn]] void brisk_fatal(const char* msg);

/* The C library's assertion handler, whatever it is called there. */
[[noreturn]] void brisk_assert_fail(const char* expr, const char* file,
                                    unsigned int line, const char* func);

/* Every query of a block's usable size goes through this dynamic symbol, so
 * that a definition bound in its place (the program's, the C library's, a
 * sanitizer's) serves the whole library. */
extern "C" size_t malloc_usable_size(void* p);

/* malloc request for n bytes rounded up to a multiple of 8. */
static inline unsigned int brisk_round8(unsigned int n) { return (n + 7u) & ~7u; }

#endif
