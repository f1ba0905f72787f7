# 32-bit big-endian MIPS with glibc, Debian's cross toolchain
# (g++-mips-linux-gnu); tests run under qemu-user.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR mips)

set(BRISK_TRIPLE mips-linux-gnu)
set(CMAKE_C_COMPILER   ${BRISK_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${BRISK_TRIPLE}-g++)
set(BRISK_SYSROOT /usr/${BRISK_TRIPLE} CACHE PATH "target root for qemu-user")

find_program(BRISK_QEMU qemu-mips REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${BRISK_QEMU} -L ${BRISK_SYSROOT})

set(CMAKE_FIND_ROOT_PATH ${BRISK_SYSROOT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
