# Test programs named *_sys_test.cpp carry the system-call probe: their own
# read and write (tests/harness/sysprobe.h), bound by the library in place of
# the C library's.
file(GLOB BRISK_SYS_TESTS CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*/*_sys_test.cpp)
foreach(src IN LISTS BRISK_SYS_TESTS)
  get_filename_component(name ${src} NAME_WE)
  target_sources(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/harness/sysprobe.cpp)
endforeach()
