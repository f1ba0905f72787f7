# The limits test once more as C++11, where a constexpr data member that a
# reference binds to needs a definition out of line.
add_executable(limits_cxx11_test ${CMAKE_CURRENT_LIST_DIR}/limits_test.cpp)
set_target_properties(limits_cxx11_test PROPERTIES CXX_STANDARD 11)
target_link_libraries(limits_cxx11_test PRIVATE brisk_harness brisk)
brisk_link_c_only(limits_cxx11_test)
add_test(NAME limits_cxx11_test COMMAND limits_cxx11_test)
