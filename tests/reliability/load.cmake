# Load programs, run by scripts/load.sh rather than by ctest: they take
# minutes. Built with everything else, so that they keep compiling on every
# target.
foreach(name load_copy load_tree)
  add_executable(${name} ${CMAKE_CURRENT_LIST_DIR}/${name}.cpp)
  target_link_libraries(${name} PRIVATE brisk)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  brisk_link_c_only(${name})
endforeach()
