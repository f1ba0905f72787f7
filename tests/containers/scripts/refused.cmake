# cmake -DCXX=.. -DINCLUDE=.. -DKIND=vector|svector -P refused.cmake
set(src ${CMAKE_CURRENT_BINARY_DIR}/refused_${KIND}.cpp)
file(WRITE ${src} "#include <brisk/${KIND}.h>\n#include <brisk/set.h>\nint main() { ${KIND}<set<int> > v; v.resize(2); return 0; }\n")
execute_process(
  COMMAND ${CXX} -std=c++17 -nostdinc++ -fno-exceptions -fno-rtti -fsyntax-only -I${INCLUDE} ${src}
  RESULT_VARIABLE rc ERROR_VARIABLE err OUTPUT_QUIET)
if(rc EQUAL 0)
  message(FATAL_ERROR "${KIND}<set<int>> compiled")
endif()
if(NOT err MATCHES "holds its own address")
  message(FATAL_ERROR "refused for another reason:\n${err}")
endif()
message(STATUS "refused as it should be")
