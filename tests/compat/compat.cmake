# The compatibility headers: the test programs of this directory include
# them under the standard names; each header compiles alone on this build's
# C library, and what the library lacks stays a compile error.
set(BRISK_COMPAT_DIR ${CMAKE_SOURCE_DIR}/include/brisk/compat)
target_link_libraries(std_names_test PRIVATE brisk::compat)

add_test(NAME compat_headers
  COMMAND sh ${CMAKE_SOURCE_DIR}/tests/headers.sh ${CMAKE_SOURCE_DIR}/include
          ${CMAKE_CXX_COMPILER} ${CMAKE_SYSTEM_PROCESSOR} "${CMAKE_CXX_FLAGS}"
          ${BRISK_COMPAT_DIR})
add_test(NAME compat_absent
  COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/absent.sh ${BRISK_COMPAT_DIR}
          ${CMAKE_SOURCE_DIR}/include ${CMAKE_CXX_COMPILER} "${CMAKE_CXX_FLAGS}")

# Programs of plain standard style, each built through the compatibility
# headers against libbrisk and, as the reference, with the GNU C++ library
# by the same compiler (linked statically, so that it runs under any
# emulator's target root): both print the same for the same input.
function(brisk_same_as_gnu name source input)
  add_executable(${name} ${source})
  target_link_libraries(${name} PRIVATE brisk::compat)
  brisk_link_c_only(${name})
  add_custom_command(OUTPUT ${name}_gnu
    COMMAND ${CMAKE_CXX_COMPILER} -std=c++17 -O2 -static -o ${name}_gnu ${source}
    DEPENDS ${source}
    COMMENT "Building ${name}_gnu with the GNU C++ library")
  add_custom_target(${name}_gnu_program ALL DEPENDS ${name}_gnu)
  add_test(NAME ${name}_same_as_gnu
    COMMAND sh ${CMAKE_SOURCE_DIR}/tests/same_output.sh ${input}
            ${CMAKE_CURRENT_BINARY_DIR}/${name}_gnu $<TARGET_FILE:${name}>
            ${CMAKE_CROSSCOMPILING_EMULATOR})
endfunction()
# examples/ledger.cpp: maps, algorithms, string streams, getline.
brisk_same_as_gnu(ledger ${CMAKE_SOURCE_DIR}/examples/ledger.cpp
                  ${CMAKE_SOURCE_DIR}/examples/ledger.txt)
set(BRISK_LEDGER_GNU ${CMAKE_CURRENT_BINARY_DIR}/ledger_gnu)
# Formatted output: doubles from denormals to DBL_MAX, infinities and NaN
# in every notation, every integer type at its limits in every base, bools,
# characters, texts and pointers, under every flag, width and fill.
brisk_same_as_gnu(standard_text ${CMAKE_CURRENT_LIST_DIR}/standard_text.cpp /dev/null)

# A unit built with libbrisk's own headers in a program whose other unit
# includes the compatibility headers: the standard text holds for both.
add_executable(mixed_text_test ${CMAKE_CURRENT_LIST_DIR}/mixed_text.cpp
               ${CMAKE_CURRENT_LIST_DIR}/mixed_own.cpp)
target_link_libraries(mixed_text_test PRIVATE brisk_harness brisk::compat)
brisk_link_c_only(mixed_text_test)
add_test(NAME mixed_text_test COMMAND mixed_text_test)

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
