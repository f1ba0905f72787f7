# Over-aligned element types refused with a message that names the limit.
add_test(NAME containers_refuse_over_aligned_elements
  COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/align_refusal.sh ${CMAKE_SOURCE_DIR}/include
          ${CMAKE_CXX_COMPILER} "${CMAKE_CXX_FLAGS}")
