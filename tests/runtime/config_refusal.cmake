# The public headers refuse code built with exceptions or RTTI, with a
# message naming the flags; without either they compile.
find_program(BRISK_CLANGXX clang++)
set(brisk_refusal_compilers ${CMAKE_CXX_COMPILER})
# clang beside the build's own compiler, unless that is clang already.
if(BRISK_CLANGXX AND NOT CMAKE_CROSSCOMPILING AND NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  list(APPEND brisk_refusal_compilers ${BRISK_CLANGXX})
endif()
foreach(cxx IN LISTS brisk_refusal_compilers)
  get_filename_component(cxx_name ${cxx} NAME)
  add_test(NAME config_refuses_exceptions_and_rtti_${cxx_name}
    COMMAND ${CMAKE_COMMAND} -DCXX=${cxx} -DINCLUDE=${CMAKE_SOURCE_DIR}/include
      -DWORK=${CMAKE_CURRENT_BINARY_DIR}/config_refusal_${cxx_name}
      -P ${CMAKE_CURRENT_LIST_DIR}/scripts/config_refusal.cmake)
endforeach()
