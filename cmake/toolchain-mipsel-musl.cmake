# 32-bit little-endian MIPS with musl. Debian's glibc cross compiler
# (g++-mipsel-linux-gnu) is pointed at the musl of the multiarch package
# musl-dev:mipsel by the specs file that package ships: musl's headers, start
# files and libc.so, and its dynamic loader /lib/ld-musl-mipsel.so.1, which
# the package installs on the build machine itself. So qemu-user needs no
# target root: the loader and libc are found at the paths the programs name.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR mipsel)

set(CMAKE_C_COMPILER   mipsel-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER mipsel-linux-gnu-g++)
set(BRISK_MUSL_SPECS /usr/lib/mipsel-linux-musl/musl-gcc.specs CACHE FILEPATH
    "gcc specs that retarget the cross compiler to musl")
if(NOT EXISTS ${BRISK_MUSL_SPECS})
  message(FATAL_ERROR "${BRISK_MUSL_SPECS} not found: install musl-dev:mipsel "
          "(dpkg --add-architecture mipsel; apt-get update; apt-get install musl-dev:mipsel)")
endif()
# The flags reach every compile and link line, and try_compile's too.
set(CMAKE_C_FLAGS_INIT   "-specs=${BRISK_MUSL_SPECS}")
set(CMAKE_CXX_FLAGS_INIT "-specs=${BRISK_MUSL_SPECS}")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-Wl,--version-script=${CMAKE_CURRENT_LIST_DIR}/musl-crt-local.map")
# The only libstdc++ at hand is built for glibc, and the g++ driver links it
# by default: CMake's own checks compile without linking. Programs using
# libbrisk link with -nodefaultlibs and the C library alone.
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)

find_program(BRISK_QEMU qemu-mipsel REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${BRISK_QEMU})

set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
