# 32-bit little-endian MIPS, compiled as MIPS16e: the compressed instruction
# set that embedded distributions use for user space on cores that have it.
# The library, the tests and the examples are all MIPS16, as a user space
# built so would be. Debian's glibc is plain MIPS32: -minterlink-compressed
# makes every call able to switch modes. Functions MIPS16e cannot express
# (ll/sc) say nomips16 in their source.
set(CMAKE_SYSTEM_PROCESSOR mipsel)
set(BRISK_TRIPLE mipsel-linux-gnu)
set(BRISK_QEMU_NAME qemu-mipsel)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)

# -fno-ipa-ra: GCC 12 writes the MIPS16 prologue that loads $gp from
# _gp_disp as text, through $3, which its register allocation across calls
# does not see; a caller of a function of the same file may then keep a
# value in $3 over the call and find it overwritten (tree_test's
# expected_clone_order lost its output array so).
# The flags reach every compile and link line, and try_compile's too.
set(brisk_mips16_flags "-mips16 -minterlink-compressed -fno-ipa-ra")
set(CMAKE_C_FLAGS_INIT   "${brisk_mips16_flags}")
set(CMAKE_CXX_FLAGS_INIT "${brisk_mips16_flags}")
# A core with MIPS16e and an FPU (Debian's ABI is hard-float), named rather
# than left to qemu's default.
set(CMAKE_CROSSCOMPILING_EMULATOR ${BRISK_QEMU} -cpu 24Kf -L ${BRISK_SYSROOT})
