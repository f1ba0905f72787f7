# The compatibility headers: the test programs of this directory include
# them under the standard names; each header compiles alone on this build's
# C library, and what the library lacks stays a compile error.
set(BRISK_COMPAT_DIR ${CMAKE_SOURCE_DIR}/include/brisk/compat)
target_include_directories(std_names_test BEFORE PRIVATE ${BRISK_COMPAT_DIR})

add_test(NAME compat_headers
  COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/headers.sh ${BRISK_COMPAT_DIR}
          ${CMAKE_SOURCE_DIR}/include ${CMAKE_CXX_COMPILER} ${CMAKE_SYSTEM_PROCESSOR}
          "${CMAKE_CXX_FLAGS}")
add_test(NAME compat_absent
  COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/absent.sh ${BRISK_COMPAT_DIR}
          ${CMAKE_SOURCE_DIR}/include ${CMAKE_CXX_COMPILER} "${CMAKE_CXX_FLAGS}")
