/* Any C library header: it defines the macro that tells which library it is. */
#include <stdlib.h>

#include "runtime/internal.h"

/* uClibc names the handler __assert; glibc and musl __assert_fail (glibc's
 * own __assert takes three arguments and is not the same thing). */
#if defined(__UCLIBC__)
extern "C" [[noreturn]] void __assert(const char*, const char*, int, const char*);
#define BRISK_ASSERT_HANDLER(e, f, l, fn) __assert(e, f, static_cast<int>(l), fn)
#else
extern "C" [[noreturn]] void __assert_fail(const char*, const char*, unsigned int, const char*) noexcept;
#define BRISK_ASSERT_HANDLER(e, f, l, fn) __assert_fail(e, f, l, fn)
#endif

void brisk_assert_fail(const char* expr, const char* file, unsigned int line, const char* func) {
  BRISK_ASSERT_HANDLER(expr, file, line, func);
}
