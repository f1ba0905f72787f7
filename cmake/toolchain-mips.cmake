# 32-bit big-endian MIPS with glibc, Debian's cross toolchain
# (g++-mips-linux-gnu); tests run under qemu-mips.
set(CMAKE_SYSTEM_PROCESSOR mips)
set(BRISK_TRIPLE mips-linux-gnu)
set(BRISK_QEMU_NAME qemu-mips)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
