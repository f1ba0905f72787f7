/* Shared definitions of the public headers. */
#ifndef BRISK_CONFIG_H
#define BRISK_CONFIG_H

#include <stddef.h>

/* The library has no unwinder, personality routine or type information.
 * Code built with exceptions or RTTI would pull the GNU C++ library in
 * behind the program's back, or fail to link (_Unwind_Resume, typeinfo
 * for ...), so it is refused here, in every public header. */
#if defined(__cpp_exceptions) || defined(__EXCEPTIONS)
#error "libbrisk: exceptions are on; compile with -fno-exceptions -fno-rtti (docs/install.md)"
#endif
#if defined(__cpp_rtti) || defined(__GXX_RTTI)
#error "libbrisk: RTTI is on; compile with -fno-exceptions -fno-rtti (docs/install.md)"
#endif

/* Everything libbrisk.so exports carries this; the rest of the library is
 * hidden. */
#define BRISK_API __attribute__((visibility("default")))

#endif
