# 32-bit little-endian MIPS, Debian's cross toolchain; tests run under qemu-user.
set(CMAKE_SYSTEM_PROCESSOR mipsel)
set(BRISK_TRIPLE mipsel-linux-gnu)
set(BRISK_QEMU_NAME qemu-mipsel)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
