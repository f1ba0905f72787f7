# Shared part of the toolchain files for Debian's cross compilers
# (g++-<triple>): the including file sets CMAKE_SYSTEM_PROCESSOR, BRISK_TRIPLE
# and BRISK_QEMU_NAME. Tests run under qemu-user with the cross libraries
# in /usr/<triple> as target root.
set(CMAKE_SYSTEM_NAME Linux)

set(CMAKE_C_COMPILER   ${BRISK_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${BRISK_TRIPLE}-g++)
set(BRISK_SYSROOT /usr/${BRISK_TRIPLE} CACHE PATH "target root for qemu-user")

find_program(BRISK_QEMU ${BRISK_QEMU_NAME} REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${BRISK_QEMU} -L ${BRISK_SYSROOT})

set(CMAKE_FIND_ROOT_PATH ${BRISK_SYSROOT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
