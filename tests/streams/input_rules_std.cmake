# input_rules_std.cpp, standard-style reads and their gcount and state,
# built through the compatibility headers against libbrisk and with the
# GNU C++ library (static, to run under any emulator's target root): both
# print the same. (The test is named apart from the program: memcheck runs
# the tests that are programs, and this one is a script.)
add_executable(input_rules_std ${CMAKE_CURRENT_LIST_DIR}/input_rules_std.cpp)
target_link_libraries(input_rules_std PRIVATE brisk::compat)
brisk_link_c_only(input_rules_std)
add_custom_command(OUTPUT input_rules_std_gnu
  COMMAND ${CMAKE_CXX_COMPILER} -std=c++17 -O2 -static -o input_rules_std_gnu
          ${CMAKE_CURRENT_LIST_DIR}/input_rules_std.cpp
  DEPENDS ${CMAKE_CURRENT_LIST_DIR}/input_rules_std.cpp
  COMMENT "Building input_rules_std_gnu with the GNU C++ library")
add_custom_target(input_rules_std_gnu_program ALL DEPENDS input_rules_std_gnu)
add_test(NAME input_rules_as_gnu
  COMMAND sh ${CMAKE_SOURCE_DIR}/tests/same_output.sh /dev/null
          ${CMAKE_CURRENT_BINARY_DIR}/input_rules_std_gnu $<TARGET_FILE:input_rules_std>
          ${CMAKE_CROSSCOMPILING_EMULATOR})
