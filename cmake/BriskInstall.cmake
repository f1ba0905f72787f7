# Install rules: libbrisk.so, the public headers under <includedir>/brisk,
# the CMake package brisk (imported target brisk::brisk) and brisk.pc.
#
# What a program built against the headers needs, given to it by both the
# package and brisk.pc:
#   -fno-exceptions -fno-rtti  there is no unwinder, personality routine or
#                              type_info in the library;
#   -nostdinc++                the headers declare the few std names the
#                              compiler needs (nothrow_t, align_val_t,
#                              initializer_list) and must not meet libstdc++'s;
#   -fcheck-new                operator new returns null when the heap is
#                              exhausted, so new-expressions must test it;
#   -nodefaultlibs ... -lc -lgcc  link libbrisk and the C library alone (libgcc
#                              as the static helper archive).
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(BRISK_USAGE_CXXFLAGS -fno-exceptions -fno-rtti -nostdinc++ -fcheck-new)
set(BRISK_USAGE_LDFLAGS -nodefaultlibs)
set(BRISK_USAGE_LIBS c gcc)

target_compile_features(brisk INTERFACE cxx_std_11)
target_compile_options(brisk INTERFACE
  "$<$<COMPILE_LANGUAGE:CXX>:${BRISK_USAGE_CXXFLAGS}>")
target_link_options(brisk INTERFACE ${BRISK_USAGE_LDFLAGS})
target_link_libraries(brisk INTERFACE ${BRISK_USAGE_LIBS})

install(TARGETS brisk EXPORT briskTargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(DIRECTORY include/brisk DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}
  FILES_MATCHING PATTERN "*.h")

set(BRISK_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/brisk)
install(EXPORT briskTargets NAMESPACE brisk:: DESTINATION ${BRISK_CMAKE_DIR})
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/briskConfig.cmake.in
  ${CMAKE_CURRENT_BINARY_DIR}/briskConfig.cmake
  INSTALL_DESTINATION ${BRISK_CMAKE_DIR})
# 0.x: a new minor version may change the interface.
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/briskConfigVersion.cmake
  COMPATIBILITY SameMinorVersion)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/briskConfig.cmake
              ${CMAKE_CURRENT_BINARY_DIR}/briskConfigVersion.cmake
  DESTINATION ${BRISK_CMAKE_DIR})

# brisk.pc is written when installing, so that it names the prefix actually
# installed to (cmake --install --prefix), with the rest relative to it.
foreach(dir LIBDIR INCLUDEDIR)
  if(IS_ABSOLUTE "${CMAKE_INSTALL_${dir}}")
    set(BRISK_PC_${dir} "${CMAKE_INSTALL_${dir}}")
  else()
    set(BRISK_PC_${dir} "\${prefix}/${CMAKE_INSTALL_${dir}}")
  endif()
endforeach()
list(JOIN BRISK_USAGE_CXXFLAGS " " BRISK_PC_CFLAGS)
list(TRANSFORM BRISK_USAGE_LIBS PREPEND -l OUTPUT_VARIABLE BRISK_PC_LIBS)
list(JOIN BRISK_PC_LIBS " " BRISK_PC_LIBS)
list(JOIN BRISK_USAGE_LDFLAGS " " BRISK_PC_LDFLAGS)
set(BRISK_PC_PREFIX "@prefix@")
configure_file(${CMAKE_CURRENT_LIST_DIR}/brisk.pc.in ${CMAKE_CURRENT_BINARY_DIR}/brisk.pc.in @ONLY)
install(CODE "
  set(prefix \"\${CMAKE_INSTALL_PREFIX}\")
  configure_file(\"${CMAKE_CURRENT_BINARY_DIR}/brisk.pc.in\" \"${CMAKE_CURRENT_BINARY_DIR}/brisk.pc\" @ONLY)")
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/brisk.pc
  DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
