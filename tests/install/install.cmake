# Installs the library into a temporary prefix and builds a project of its
# own against it, with find_package and with pkg-config; and checks
# brisk-check on an image tree. A sanitized build is no configuration to
# install, so the tests run on the others.
if(NOT BRISK_SANITIZE)
  find_program(BRISK_PKG_CONFIG pkg-config REQUIRED)
  # On uClibc-ng the package is also installed into a copy of the sysroot,
  # laid out as a board's root, and its programs built there (board.sh).
  set(brisk_board)
  if(DEFINED BRISK_UCLIBC_SYSROOT)
    set(brisk_board ${CMAKE_COMMAND} -E env BRISK_BOARD_ROOT=${BRISK_UCLIBC_SYSROOT})
  endif()
  add_test(NAME install
    COMMAND ${brisk_board} sh ${CMAKE_CURRENT_LIST_DIR}/run.sh
            "${CMAKE_SOURCE_DIR}" "${CMAKE_GENERATOR}" "${CMAKE_TOOLCHAIN_FILE}"
            "${PROJECT_VERSION}" "${CMAKE_READELF}"
            "${CMAKE_C_COMPILER}" "${CMAKE_CXX_COMPILER}" "${CMAKE_CXX_FLAGS}"
            ${CMAKE_CROSSCOMPILING_EMULATOR})
  # The installed checker names a program that brings the GNU C++ library
  # and GCC's unwinder beside libbrisk, and passes a clean one.
  if(BUILD_SHARED_LIBS)
    add_test(NAME checker
      COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/checker.sh "${CMAKE_SOURCE_DIR}" $<TARGET_FILE:brisk>
              "${CMAKE_READELF}" "${CMAKE_CXX_COMPILER}" "${CMAKE_CXX_FLAGS}")
  endif()
  # libbrisk.a, installed, and programs linked with -static against it, on
  # 32-bit little-endian MIPS (glibc, musl and uClibc-ng).
  if(CMAKE_SYSTEM_PROCESSOR STREQUAL "mipsel")
    add_test(NAME install_static
      COMMAND ${brisk_board} sh ${CMAKE_CURRENT_LIST_DIR}/static.sh
              "${CMAKE_SOURCE_DIR}" "${CMAKE_GENERATOR}" "${CMAKE_TOOLCHAIN_FILE}"
              "${CMAKE_READELF}" "${CMAKE_C_COMPILER}" "${CMAKE_CXX_COMPILER}"
              "${CMAKE_CXX_FLAGS}" j ${CMAKE_CROSSCOMPILING_EMULATOR})
  endif()
endif()
