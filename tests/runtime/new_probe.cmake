# alignas(16) types take the aligned operator new forms on every target (the
# default new alignment is 16 on 64-bit hosts, 8 on the 32-bit ones); the
# probe serves alignments up to 16.
if(TARGET new_probe_test)
  target_compile_options(new_probe_test PRIVATE -faligned-new=8)
endif()
