# macBrcast must need no initialiser: the standard streams are built at load
# and may already read it.
add_test(NAME net_brcast_constant
  COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/net/brcast_constant.sh ${CMAKE_NM}
          $<TARGET_FILE:brisk> "$<FILTER:$<TARGET_OBJECTS:brisk>,INCLUDE,/brcast\\.cpp\\.o$>")
