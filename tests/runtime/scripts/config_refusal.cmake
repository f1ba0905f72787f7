# cmake -DCXX=.. -DINCLUDE=.. -DWORK=.. -P config_refusal.cmake
# Compiles a unit that includes <brisk/config.h>, and one that includes
# <brisk/iostream.h>, under each pair of flags: with exceptions or RTTI on
# (the compiler's default included) it must fail with the message (for
# exceptions, one that names the try/catch that makes the compiler ask for
# -fexceptions), with both off it must compile. Then the same headers after
# a standard C++ library's: refused, naming -nostdinc++ and the
# compatibility directory, when the GNU C++ library's headers (and LLVM's,
# where clang has them) come first; compiled when -nostdinc++ leaves the C
# library's headers and the compatibility headers in their place.
cmake_minimum_required(VERSION 3.25)
file(MAKE_DIRECTORY ${WORK})
set(failed "")
foreach(header config iostream)
  set(src ${WORK}/uses_${header}.cpp)
  file(WRITE ${src} "#include <brisk/${header}.h>\nint main() { return 0; }\n")
  # flags, then the text the error must hold ("" = must compile)
  foreach(row
      "-fexceptions -fno-rtti|exceptions are on"
      "-fno-exceptions -frtti|RTTI is on"
      "-fexceptions -frtti|exceptions are on"
      "|exceptions are on"
      "-fno-exceptions -fno-rtti|")
    string(REPLACE "|" ";" parts "${row}")
    list(GET parts 0 flags)
    list(GET parts 1 want)
    separate_arguments(flag_list UNIX_COMMAND "${flags}")
    execute_process(
      COMMAND ${CXX} -std=c++17 -nostdinc++ ${flag_list} -fsyntax-only -I${INCLUDE} ${src}
      RESULT_VARIABLE rc ERROR_VARIABLE err OUTPUT_QUIET)
    set(what "<brisk/${header}.h> with '${flags}'")
    if(want STREQUAL "")
      if(NOT rc EQUAL 0)
        string(APPEND failed "${what} did not compile:\n${err}\n")
      endif()
    elseif(rc EQUAL 0)
      string(APPEND failed "${what} compiled\n")
    elseif(NOT err MATCHES "${want}; compile with -fno-exceptions -fno-rtti \\(docs/install.md\\)")
      string(APPEND failed "${what} refused without the message:\n${err}\n")
    elseif(want MATCHES "exceptions" AND NOT err MATCHES "try, catch or throw in the program is the cause")
      string(APPEND failed "${what}: the message does not name the -fexceptions loop:\n${err}\n")
    else()
      message(STATUS "${what}: refused")
    endif()
  endforeach()
endforeach()

# Headers of a standard C++ library before libbrisk's. Each row: flags, the
# units' first lines (comma-separated), then the text the error must hold ("" = must compile).
get_filename_component(compat ${INCLUDE}/brisk/compat ABSOLUTE)
set(rows
  "|#include <cstdlib>|GNU C[+][+] library [(]libstdc[+][+][)] was included before"
  "|#include <new>|GNU C[+][+] library [(]libstdc[+][+][)] was included before"
  "|#include <stdlib.h>|GNU C[+][+] library [(]libstdc[+][+][)] was included before"
  "-nostdinc++|#include <stdlib.h>,#include <math.h>,#include <string.h>|"
  "-nostdinc++ -I${compat}|#include <cstdlib>,#include <cmath>,#include <new>,#include <string>,#include <vector>|")
if(CXX MATCHES "clang" AND EXISTS /usr/lib/llvm-14/include/c++/v1/__config)
  list(APPEND rows "-stdlib=libc++|#include <cstdlib>|LLVM's C[+][+] library [(]libc[+][+][)] was included before")
endif()
foreach(header config iostream string)
  foreach(row IN LISTS rows)
    string(REPLACE "|" ";" parts "${row}")
    list(GET parts 0 flags)
    list(GET parts 1 first)
    list(GET parts 2 want)
    string(REPLACE "," "\n" first "${first}")
    set(src ${WORK}/after_${header}.cpp)
    file(WRITE ${src} "${first}\n#include <brisk/${header}.h>\nint main() { return 0; }\n")
    separate_arguments(flag_list UNIX_COMMAND "${flags}")
    execute_process(
      COMMAND ${CXX} -std=c++17 -fno-exceptions -fno-rtti ${flag_list} -fsyntax-only -I${INCLUDE} ${src}
      RESULT_VARIABLE rc ERROR_VARIABLE err OUTPUT_QUIET)
    string(REPLACE "\n" " " what "<brisk/${header}.h> after '${first}' with '${flags}'")
    if(want STREQUAL "")
      if(NOT rc EQUAL 0)
        string(APPEND failed "${what} did not compile:\n${err}\n")
      endif()
    elseif(rc EQUAL 0)
      string(APPEND failed "${what} compiled\n")
    elseif(NOT err MATCHES "${want} this one; compile with -nostdinc[+][+] [(]docs/install.md[)], and for the standard header names [(]<string>, <vector>, ...[)] add libbrisk's compatibility directory, <includedir>/brisk/compat")
      string(APPEND failed "${what} refused without the message:\n${err}\n")
    else()
      message(STATUS "${what}: refused")
    endif()
  endforeach()
endforeach()

if(failed)
  message(FATAL_ERROR "${failed}")
endif()
