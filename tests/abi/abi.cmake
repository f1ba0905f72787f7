# A caller compiled from the library's documented interface alone: it
# declares every class it uses itself and sees no header of include/brisk
# (nor the harness, which includes one), so that a header and the library
# agreeing on a wrong declaration cannot hide it. It links libbrisk.so by
# path, so that none of the library's include directories reaches its
# compile line.
file(GLOB BRISK_ABI_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.cpp)
add_executable(abi_declared ${BRISK_ABI_SOURCES})
add_dependencies(abi_declared brisk)
target_link_libraries(abi_declared PRIVATE $<TARGET_FILE:brisk>)
set_target_properties(abi_declared PROPERTIES BUILD_RPATH $<TARGET_FILE_DIR:brisk>)
brisk_link_c_only(abi_declared)
add_test(NAME abi_declared COMMAND abi_declared)
