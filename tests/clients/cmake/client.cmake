# Included by each client's CMakeLists.txt: a client built against one
# libbrisk build through the compatibility headers, without exceptions and
# RTTI, its programs linked against libbrisk and the C library alone.
#   BRISK_SOURCE  libbrisk's source tree (its headers)
#   BRISK_BUILD   the libbrisk build whose libbrisk.so the programs link
# and the client's own variables, named in BRISK_CLIENT_VARS; its
# supplement/ directory, where it has one, comes ahead of the headers.
enable_testing()
foreach(v BRISK_SOURCE BRISK_BUILD ${BRISK_CLIENT_VARS})
  if(NOT ${v})
    message(FATAL_ERROR "${v} not set")
  endif()
endforeach()

add_library(brisk SHARED IMPORTED)
set_target_properties(brisk PROPERTIES IMPORTED_LOCATION ${BRISK_BUILD}/libbrisk.so)

add_compile_options(-fno-exceptions -fno-rtti -nostdinc++ -fcheck-new)
include_directories(
  ${CMAKE_CURRENT_SOURCE_DIR}/supplement
  ${BRISK_SOURCE}/include/brisk/compat
  ${BRISK_SOURCE}/include)

# A program of the client linked with LIBS, libbrisk and the C library
# (libm too, where the C library keeps its maths apart).
function(brisk_client_program name libs)
  add_executable(${name} ${ARGN})
  target_link_options(${name} PRIVATE -nodefaultlibs)
  target_link_libraries(${name} PRIVATE ${libs} brisk m c gcc)
endfunction()

# Whether the C library's double text round-trips (uClibc-ng's does not):
# where it does not, exactly the tests that a client lists as reading or
# printing such doubles may fail.
add_executable(fp_probe ${CMAKE_CURRENT_LIST_DIR}/../fp_probe.cpp)
target_link_options(fp_probe PRIVATE -nodefaultlibs)
target_link_libraries(fp_probe PRIVATE c gcc)

# PROGRAM needs libbrisk and the C library and nothing else.
find_program(BRISK_READELF NAMES ${CMAKE_READELF} readelf REQUIRED)
function(brisk_client_needed test program)
  add_test(NAME ${test}
    COMMAND sh ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/../needed.sh ${BRISK_READELF} $<TARGET_FILE:${program}>)
endfunction()
