# The example program, a line and word counter over cin and cout, run on a
# sample input (under the emulator when cross-built).
add_test(NAME wordcount_example
  COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/wordcount.sh
          ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:wordcount>)
