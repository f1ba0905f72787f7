# cmake -DCXX=.. -DINCLUDE=.. -DWORK=.. -P config_refusal.cmake
# Compiles a unit that includes <brisk/config.h>, and one that includes
# <brisk/iostream.h>, under each pair of flags: with exceptions or RTTI on
# (the compiler's default included) it must fail with the message, with
# both off it must compile.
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
    else()
      message(STATUS "${what}: refused")
    endif()
  endforeach()
endforeach()
if(failed)
  message(FATAL_ERROR "${failed}")
endif()
