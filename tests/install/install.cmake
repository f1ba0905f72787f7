# Installs the library into a temporary prefix and builds a project of its
# own against it, with find_package and with pkg-config. A sanitized build
# is no configuration to install, so the test runs on the others.
if(NOT BRISK_SANITIZE)
  find_program(BRISK_PKG_CONFIG pkg-config REQUIRED)
  add_test(NAME install
    COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/run.sh
            "${CMAKE_SOURCE_DIR}" "${CMAKE_GENERATOR}" "${CMAKE_TOOLCHAIN_FILE}"
            "${PROJECT_VERSION}" "${CMAKE_READELF}"
            "${CMAKE_C_COMPILER}" "${CMAKE_CXX_COMPILER}" "${CMAKE_CXX_FLAGS}"
            ${CMAKE_CROSSCOMPILING_EMULATOR})
  # libbrisk.a, installed, and programs linked with -static against it, on
  # 32-bit little-endian MIPS (glibc and musl).
  if(CMAKE_SYSTEM_PROCESSOR STREQUAL "mipsel")
    add_test(NAME install_static
      COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/static.sh
              "${CMAKE_SOURCE_DIR}" "${CMAKE_GENERATOR}" "${CMAKE_TOOLCHAIN_FILE}"
              "${CMAKE_READELF}" "${CMAKE_C_COMPILER}" "${CMAKE_CXX_COMPILER}"
              "${CMAKE_CXX_FLAGS}" j ${CMAKE_CROSSCOMPILING_EMULATOR})
  endif()
endif()
