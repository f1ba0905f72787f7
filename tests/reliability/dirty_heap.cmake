# The sanitizer build has no allocation probe (its allocator would shadow
# the probe's): the dirty-heap test runs there on the sanitizer's own
# allocator, told to fill every fresh block with the probe's byte.
if(BRISK_SANITIZE)
  set(dirt 0xA5)
  math(EXPR dirt_decimal "${dirt}")
  add_executable(dirty_heap_test ${CMAKE_CURRENT_SOURCE_DIR}/reliability/dirty_heap_probe_test.cpp)
  target_compile_definitions(dirty_heap_test PRIVATE BRISK_DIRT=${dirt})
  target_link_libraries(dirty_heap_test PRIVATE brisk_harness brisk)
  target_include_directories(dirty_heap_test PRIVATE ${CMAKE_SOURCE_DIR})
  brisk_link_c_only(dirty_heap_test)
  add_test(NAME dirty_heap_test COMMAND dirty_heap_test)
  set_tests_properties(dirty_heap_test PROPERTIES
    ENVIRONMENT "ASAN_OPTIONS=malloc_fill_byte=${dirt_decimal}:max_malloc_fill_size=1048576")
endif()
