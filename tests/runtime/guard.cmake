# The guard test starts real threads. It links the C library's thread
# functions (libpthread, where they are not in libc itself); the library
# does not.
if(TARGET guard_test)
  target_link_libraries(guard_test PRIVATE pthread)
endif()
