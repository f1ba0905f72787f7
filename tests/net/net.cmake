# macBrcast must need no initialiser: the standard streams are built at load
# and may already read it.
add_test(NAME net_brcast_constant
  COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/net/brcast_constant.sh ${CMAKE_NM}
          $<TARGET_FILE:brisk> "$<FILTER:$<TARGET_OBJECTS:brisk>,INCLUDE,/brcast\\.cpp\\.o$>")

# netcalc prints its sample's canonical forms, refuses the masks that are no
# netmask, and says so in its status.
add_test(NAME net_netcalc_example
  COMMAND sh ${CMAKE_SOURCE_DIR}/tests/same_output.sh --status 1 ${CMAKE_SOURCE_DIR}/examples/netcalc.txt
          ${CMAKE_SOURCE_DIR}/examples/netcalc.out $<TARGET_FILE:netcalc> ${CMAKE_CROSSCOMPILING_EMULATOR})
