# The compatibility headers: the test programs of this directory include
# them under the standard names; each header compiles alone on this build's
# C library, and what the library lacks stays a compile error.
set(BRISK_COMPAT_DIR ${CMAKE_SOURCE_DIR}/include/brisk/compat)
target_link_libraries(std_names_test PRIVATE brisk::compat)
target_link_libraries(more_names_test PRIVATE brisk::compat)

add_test(NAME compat_headers
  COMMAND sh ${CMAKE_SOURCE_DIR}/tests/headers.sh ${CMAKE_SOURCE_DIR}/include
          ${CMAKE_CXX_COMPILER} ${CMAKE_SYSTEM_PROCESSOR} "${CMAKE_CXX_FLAGS}"
          ${BRISK_COMPAT_DIR})
# Every name of the headers, from their own declarations: each usable
# through std:: with this build's compiler and C library, and each in the
# manual's header tables, no more and no fewer.
add_test(NAME compat_names
  COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/names.sh ${BRISK_COMPAT_DIR} ${CMAKE_SOURCE_DIR}/include
          ${CMAKE_SOURCE_DIR}/docs/porting.md ${CMAKE_CXX_COMPILER} "${CMAKE_CXX_FLAGS}")
add_test(NAME compat_absent
  COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/absent.sh ${BRISK_COMPAT_DIR}
          ${CMAKE_SOURCE_DIR}/include ${CMAKE_CXX_COMPILER} "${CMAKE_CXX_FLAGS}")

# A program of plain standard style (examples/ledger.cpp), built through the
# compatibility headers against libbrisk and, as the reference, with the GNU
# C++ library by the same compiler (linked statically, so that it runs under
# any emulator's target root): both print the same.
add_executable(ledger ${CMAKE_SOURCE_DIR}/examples/ledger.cpp)
target_link_libraries(ledger PRIVATE brisk::compat)
brisk_link_c_only(ledger)
add_custom_command(OUTPUT ledger_gnu
  COMMAND ${CMAKE_CXX_COMPILER} -std=c++17 -O2 -static -o ledger_gnu
          ${CMAKE_SOURCE_DIR}/examples/ledger.cpp
  DEPENDS ${CMAKE_SOURCE_DIR}/examples/ledger.cpp
  COMMENT "Building ledger_gnu with the GNU C++ library")
add_custom_target(ledger_gnu_program ALL DEPENDS ledger_gnu)
set(BRISK_LEDGER_GNU ${CMAKE_CURRENT_BINARY_DIR}/ledger_gnu)
add_test(NAME ledger_example
  COMMAND sh ${CMAKE_SOURCE_DIR}/tests/same_output.sh ${CMAKE_SOURCE_DIR}/examples/ledger.txt
          ${BRISK_LEDGER_GNU} $<TARGET_FILE:ledger> ${CMAKE_CROSSCOMPILING_EMULATOR})

# The compatibility headers installed, and found through the CMake package
# and brisk.pc (not from a sanitized build, which is no configuration to
# install).
if(NOT BRISK_SANITIZE AND BUILD_SHARED_LIBS)
  find_program(BRISK_PKG_CONFIG pkg-config REQUIRED)
  add_test(NAME compat_install
    COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/install.sh "${CMAKE_SOURCE_DIR}" "${CMAKE_BINARY_DIR}"
            "${CMAKE_GENERATOR}" "${CMAKE_TOOLCHAIN_FILE}" "${CMAKE_READELF}"
            "${CMAKE_CXX_COMPILER}" "${CMAKE_CXX_FLAGS}" ${BRISK_LEDGER_GNU}
            ${CMAKE_CROSSCOMPILING_EMULATOR})
endif()
