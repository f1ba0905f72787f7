# A program that returns from main with output pending, run under the
# emulator when cross-built. (The test is named apart from the program:
# memcheck runs the tests that are programs, and this one is a script.)
add_executable(return_from_main ${CMAKE_CURRENT_LIST_DIR}/return_from_main.cpp)
target_link_libraries(return_from_main PRIVATE brisk)
brisk_link_c_only(return_from_main)
add_test(NAME return_from_main_output
  COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/return_from_main.sh
          ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:return_from_main>)
