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

# Programs of plain standard style, each built through the compatibility
# headers against libbrisk (NAME) and, as the reference, with the GNU C++
# library by the same compiler (NAME_gnu, linked statically, so that it runs
# under any emulator's target root).
function(brisk_with_gnu_reference name source)
  add_executable(${name} ${source})
  target_link_libraries(${name} PRIVATE brisk::compat)
  brisk_link_c_only(${name})
  add_custom_command(OUTPUT ${name}_gnu
    COMMAND ${CMAKE_CXX_COMPILER} -std=c++17 -O2 -static -o ${name}_gnu ${source}
    DEPENDS ${source}
    COMMENT "Building ${name}_gnu with the GNU C++ library")
  add_custom_target(${name}_gnu_program ALL DEPENDS ${name}_gnu)
endfunction()

# examples/ledger.cpp (maps, algorithms, string streams, getline): both
# print the same.
brisk_with_gnu_reference(ledger ${CMAKE_SOURCE_DIR}/examples/ledger.cpp)
set(BRISK_LEDGER_GNU ${CMAKE_CURRENT_BINARY_DIR}/ledger_gnu)
add_test(NAME ledger_example
  COMMAND sh ${CMAKE_SOURCE_DIR}/tests/same_output.sh ${CMAKE_SOURCE_DIR}/examples/ledger.txt
          ${BRISK_LEDGER_GNU} $<TARGET_FILE:ledger> ${CMAKE_CROSSCOMPILING_EMULATOR})

# Formatted output (doubles from denormals to DBL_MAX, infinities and NaN in
# every notation, every integer type at its limits in every base, bools,
# characters, texts and pointers, under every flag, width and fill): both
# print the same, but where the C library converts doubles inexactly (the
# probe tells) the floating point lines may differ as its conversion does.
brisk_with_gnu_reference(standard_text ${CMAKE_CURRENT_LIST_DIR}/standard_text.cpp)
add_executable(standard_text_fp_probe ${CMAKE_SOURCE_DIR}/tests/clients/fp_probe.cpp)
brisk_link_c_only(standard_text_fp_probe)
add_test(NAME standard_text_same_as_gnu
  COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/standard_text.sh $<TARGET_FILE:standard_text_fp_probe>
          ${CMAKE_CURRENT_BINARY_DIR}/standard_text_gnu $<TARGET_FILE:standard_text>
          ${CMAKE_CROSSCOMPILING_EMULATOR})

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
