# 32-bit little-endian MIPS with uClibc-ng. Debian's glibc cross compiler
# (g++-mipsel-linux-gnu) is pointed at a uClibc-ng sysroot laid out as a
# board's root (/lib/ld-uClibc.so.0, /lib/libc.so.0, /usr/lib, /usr/include)
# by uclibc-gcc.specs beside this file: its headers, start files, libc.so and
# libgcc_eh.a, and its dynamic loader /lib/ld-uClibc.so.0.
#
# The sysroot (CMAKE_SYSROOT) is, in this order: CMAKE_SYSROOT as given;
# the root this file is installed in, as libbrisk installs it with the prefix
# /usr into a uClibc-ng sysroot (<sysroot>/usr/share/brisk); in the source
# tree BRISK_UCLIBC_SYSROOT (cache or environment; relative to the source
# tree), else build/uclibc-sysroot, which scripts/uclibc.sh builds.
# With CMAKE_SYSROOT the run paths of libraries inside it are the board's
# (/usr/lib, which needs none), never the staging directory's.
# Programs run under qemu-mipsel with the sysroot as target root.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR mipsel)

set(CMAKE_C_COMPILER   mipsel-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER mipsel-linux-gnu-g++)
if(NOT CMAKE_SYSROOT)
  get_filename_component(brisk_installed_root ${CMAKE_CURRENT_LIST_DIR}/../../.. ABSOLUTE)
  if(EXISTS ${brisk_installed_root}/lib/ld-uClibc.so.0)
    set(brisk_uclibc_default ${brisk_installed_root})
  elseif(DEFINED BRISK_UCLIBC_SYSROOT)
    set(brisk_uclibc_default ${BRISK_UCLIBC_SYSROOT})
  elseif(DEFINED ENV{BRISK_UCLIBC_SYSROOT})
    set(brisk_uclibc_default $ENV{BRISK_UCLIBC_SYSROOT})
  else()
    set(brisk_uclibc_default build/uclibc-sysroot)
  endif()
  get_filename_component(CMAKE_SYSROOT ${brisk_uclibc_default} ABSOLUTE
                         BASE_DIR ${CMAKE_CURRENT_LIST_DIR}/..)
endif()
set(BRISK_UCLIBC_SYSROOT ${CMAKE_SYSROOT} CACHE PATH "uClibc-ng sysroot")
# CMake's own checks configure projects of their own: they need the same one.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES BRISK_UCLIBC_SYSROOT)
if(NOT EXISTS ${CMAKE_SYSROOT}/usr/lib/libc.so OR NOT EXISTS ${CMAKE_SYSROOT}/lib/ld-uClibc.so.0)
  message(FATAL_ERROR "no uClibc-ng sysroot laid out as a board's root in ${CMAKE_SYSROOT} "
          "(lib/ld-uClibc.so.0, usr/lib/libc.so): build one with sh scripts/uclibc.sh "
          "in libbrisk's source tree, or give yours as -DCMAKE_SYSROOT=<dir>")
endif()
# The specs file names the sysroot's paths from --sysroot (libc.so is a
# linker script with absolute paths inside it); it links with
# --eh-frame-hdr, static programs too, as the unwinder finds their frame
# tables through PT_GNU_EH_FRAME (crtbeginS.o registers none). The flags
# reach every compile and link line, and try_compile's too; --sysroot, which
# CMake passes for CMAKE_SYSROOT, is in them as well for the commands that
# take CMAKE_<LANG>_FLAGS alone.
set(brisk_uclibc_flags "-specs=${CMAKE_CURRENT_LIST_DIR}/uclibc-gcc.specs --sysroot=${CMAKE_SYSROOT}")
set(CMAKE_C_FLAGS_INIT   "${brisk_uclibc_flags}")
set(CMAKE_CXX_FLAGS_INIT "${brisk_uclibc_flags}")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-Wl,--version-script=${CMAKE_CURRENT_LIST_DIR}/musl-crt-local.map")
# The only libstdc++ at hand is built for glibc, and the g++ driver links it
# by default: CMake's own checks compile without linking. Programs using
# libbrisk link with -nodefaultlibs and the C library alone.
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)

# The loader's own directories need no run path (CMake takes a library's
# directory inside the sysroot as the board's, the sysroot's path left out).
list(APPEND CMAKE_PLATFORM_IMPLICIT_LINK_DIRECTORIES ${CMAKE_SYSROOT}/lib ${CMAKE_SYSROOT}/usr/lib)

find_program(BRISK_QEMU qemu-mipsel)
if(BRISK_QEMU)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${BRISK_QEMU} -L ${CMAKE_SYSROOT})
endif()

set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
