# 32-bit little-endian MIPS with uClibc-ng. Debian's glibc cross compiler
# (g++-mipsel-linux-gnu) is pointed at a uClibc-ng sysroot that
# scripts/uclibc.sh builds from source, by cmake/uclibc-gcc.specs: its
# headers, start files and libc.so, and its dynamic loader
# /lib/ld-uClibc.so.0. The sysroot is build/uclibc-sysroot, or
# BRISK_UCLIBC_SYSROOT (cache or environment; relative to the source tree).
# Tests run under qemu-mipsel with the sysroot's library tree as target root.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR mipsel)

set(CMAKE_C_COMPILER   mipsel-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER mipsel-linux-gnu-g++)
if(DEFINED ENV{BRISK_UCLIBC_SYSROOT})
  set(brisk_uclibc_default $ENV{BRISK_UCLIBC_SYSROOT})
else()
  set(brisk_uclibc_default build/uclibc-sysroot)
endif()
get_filename_component(brisk_uclibc_default ${brisk_uclibc_default} ABSOLUTE
                       BASE_DIR ${CMAKE_CURRENT_LIST_DIR}/..)
set(BRISK_UCLIBC_SYSROOT ${brisk_uclibc_default} CACHE PATH
    "uClibc-ng sysroot made by scripts/uclibc.sh")
# CMake's own checks configure projects of their own: they need the same one.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES BRISK_UCLIBC_SYSROOT)
# The library tree of the install, as the loader sees it.
set(BRISK_UCLIBC_ROOT ${BRISK_UCLIBC_SYSROOT}/usr/mips-linux-uclibc)
if(NOT EXISTS ${BRISK_UCLIBC_ROOT}/usr/lib/libc.so)
  message(FATAL_ERROR "no uClibc-ng sysroot in ${BRISK_UCLIBC_SYSROOT}: "
          "build it with sh scripts/uclibc.sh")
endif()
# The specs file names the sysroot's paths from --sysroot (libc.so is a
# linker script with absolute paths inside it). The flags reach every
# compile and link line, and try_compile's too.
set(brisk_uclibc_flags "-specs=${CMAKE_CURRENT_LIST_DIR}/uclibc-gcc.specs --sysroot=${BRISK_UCLIBC_SYSROOT}")
set(CMAKE_C_FLAGS_INIT   "${brisk_uclibc_flags}")
set(CMAKE_CXX_FLAGS_INIT "${brisk_uclibc_flags}")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-Wl,--version-script=${CMAKE_CURRENT_LIST_DIR}/musl-crt-local.map")
# The only libstdc++ at hand is built for glibc, and the g++ driver links it
# by default: CMake's own checks compile without linking. Programs using
# libbrisk link with -nodefaultlibs and the C library alone.
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)

find_program(BRISK_QEMU qemu-mipsel REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${BRISK_QEMU} -L ${BRISK_UCLIBC_ROOT})

set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
