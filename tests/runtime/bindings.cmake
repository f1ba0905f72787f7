# What libbrisk.so leaves to the dynamic loader among its own symbols, and
# programs that reach its exported objects at fixed addresses.
if(BUILD_SHARED_LIBS)
  add_test(NAME runtime_bindings
    COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/bindings.sh ${CMAKE_NM} ${CMAKE_READELF}
            $<TARGET_FILE:brisk> ${CMAKE_SOURCE_DIR}/cmake/interposable.list
            ${CMAKE_SOURCE_DIR}/cmake/copied_data.list)

  # Executables built without position-independent code (calls through a
  # PLT, -mplt, on MIPS): they hold copies of the library's objects, which
  # the library must build and use as its own. Tests of the exported
  # objects, of classes derived from the library's, of replaced operators,
  # and the examples.
  set(brisk_fixed_flags -fno-pie)
  if(CMAKE_SYSTEM_PROCESSOR MATCHES "^mips")
    list(APPEND brisk_fixed_flags -mplt)
  endif()
  function(brisk_fixed_address target)
    target_compile_options(${target} PRIVATE ${brisk_fixed_flags})
    target_link_options(${target} PRIVATE -no-pie)
    brisk_link_c_only(${target})
  endfunction()

  foreach(src runtime/exported_data_test runtime/replaced_new_test runtime/program_test
              streams/derived_streams_test streams/standard_streams_test streams/stringstream_test)
    get_filename_component(name ${src} NAME)
    add_executable(fixed_${name} ${CMAKE_CURRENT_SOURCE_DIR}/${src}.cpp)
    target_link_libraries(fixed_${name} PRIVATE brisk_harness brisk)
    target_include_directories(fixed_${name} PRIVATE ${CMAKE_SOURCE_DIR}
                               ${CMAKE_CURRENT_SOURCE_DIR}/streams)
    brisk_fixed_address(fixed_${name})
    add_test(NAME fixed_${name} COMMAND fixed_${name})
  endforeach()
  add_test(NAME fixed_address_copies
    COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/copies.sh ${CMAKE_READELF}
            $<TARGET_FILE:fixed_exported_data_test>
            cin cout cerr eAbortCause macBrcast shellSortGapSequence _ZSt7nothrow)

  foreach(example hello netcalc wordcount)
    add_executable(fixed_${example} ${CMAKE_SOURCE_DIR}/examples/${example}.cpp)
    target_link_libraries(fixed_${example} PRIVATE brisk)
    brisk_fixed_address(fixed_${example})
  endforeach()
  add_test(NAME fixed_wordcount_example
    COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/streams/wordcount.sh
            ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:fixed_wordcount>)
  # netcalc's sample holds items it refuses: it ends with status 1.
  foreach(example hello:0 netcalc:1)
    string(REPLACE ":" ";" example ${example})
    list(GET example 1 status)
    list(GET example 0 example)
    add_test(NAME fixed_${example}_example
      COMMAND sh ${CMAKE_SOURCE_DIR}/tests/same_output.sh --status ${status}
              ${CMAKE_SOURCE_DIR}/examples/netcalc.txt
              $<TARGET_FILE:${example}> $<TARGET_FILE:fixed_${example}> ${CMAKE_CROSSCOMPILING_EMULATOR})
  endforeach()
endif()
