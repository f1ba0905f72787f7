# A vector of a type that holds its own address must not compile.
foreach(kind vector svector)
  add_test(NAME ${kind}_of_self_referencing_type_is_refused
    COMMAND ${CMAKE_COMMAND}
      -DCXX=${CMAKE_CXX_COMPILER} -DINCLUDE=${CMAKE_SOURCE_DIR}/include -DKIND=${kind}
      -P ${CMAKE_CURRENT_LIST_DIR}/scripts/refused.cmake)
endforeach()
