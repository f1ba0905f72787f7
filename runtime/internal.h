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

/* On the runtime entry points a program may replace (those of
 * cmake/interposable.list): libbrisk.so lets the program's definition
 * interpose, libbrisk.a has them weak, so that it wins at link time. */
#ifdef BRISK_STATIC
#define BRISK_REPLACEABLE __attribute__((weak))
#else
#define BRISK_REPLACEABLE
#endif

/* malloc request for n bytes rounded up to a multiple of 8. */
static inline unsigned int brisk_round8(unsigned int n) { return (n + 7u) & ~7u; }

#endif
