/* Shared definitions of the public headers. */
#ifndef BRISK_CONFIG_H
#define BRISK_CONFIG_H

#include <stddef.h>

/* The library has no unwinder, personality routine or type information.
 * Code built with exceptions or RTTI would pull the GNU C++ library in
 * behind the program's back, or fail to link (_Unwind_Resume, typeinfo
 * for ...), so it is refused here, in every public header. */
#if defined(__cpp_exceptions) || defined(__EXCEPTIONS)
#error "libbrisk: exceptions are on; compile with -fno-exceptions -fno-rtti (docs/install.md). If the compiler asked for -fexceptions, a try, catch or throw in the program is the cause: remove it (docs/porting.md)"
#endif
#if defined(__cpp_rtti) || defined(__GXX_RTTI)
#error "libbrisk: RTTI is on; compile with -fno-exceptions -fno-rtti (docs/install.md)"
#endif

/* A header of a standard C++ library seen before this one declares the std
 * names libbrisk declares itself (nothrow_t, initializer_list): a cascade of
 * redefinitions would follow, so the cause is named first. Its headers are
 * out of reach with -nostdinc++; the standard names come from libbrisk's
 * compatibility directory. */
#if defined(__GLIBCXX__) || defined(_GLIBCXX_RELEASE)
#error "libbrisk: a header of the GNU C++ library (libstdc++) was included before this one; compile with -nostdinc++ (docs/install.md), and for the standard header names (<string>, <vector>, ...) add libbrisk's compatibility directory, <includedir>/brisk/compat, to the include path (docs/porting.md)"
#endif
#if defined(_LIBCPP_VERSION)
#error "libbrisk: a header of LLVM's C++ library (libc++) was included before this one; compile with -nostdinc++ (docs/install.md), and for the standard header names (<string>, <vector>, ...) add libbrisk's compatibility directory, <includedir>/brisk/compat, to the include path (docs/porting.md)"
#endif

/* Everything libbrisk.so exports carries this; the rest of the library is
 * hidden. */
#define BRISK_API __attribute__((visibility("default")))

#endif
