# Install rules, in two components:
#   runtime      libbrisk.so, all a board needs;
#   development  the public headers under <includedir>/brisk (the
#                compatibility headers in brisk/compat), libbrisk.a, the
#                CMake package brisk, brisk.pc, the checker brisk-check and,
#                built for uClibc-ng, what a program for it is built with
#                (<datadir>/brisk: the toolchain file and the specs).
# A build makes one kind of library (BUILD_SHARED_LIBS). Each kind installs
# its own targets file, so that a shared and a static build installed into
# one prefix make one package: brisk::brisk is libbrisk.so when it is there,
# else libbrisk.a; brisk::brisk_static is libbrisk.a wherever it is there.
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
#                              as the static helper archive);
#   -lgcc_eh -lc, static links where the toolchain has it: the C library's
#                              own objects in libc.a (stdio, threads) name
#                              the unwinder, which gcc -static would take
#                              from it.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(BRISK_USAGE_CXXFLAGS -fno-exceptions -fno-rtti -nostdinc++ -fcheck-new)
set(BRISK_USAGE_LDFLAGS -nodefaultlibs)
set(BRISK_USAGE_LIBS c gcc)
separate_arguments(brisk_c_flags UNIX_COMMAND "${CMAKE_C_FLAGS}")
execute_process(COMMAND ${CMAKE_C_COMPILER} ${brisk_c_flags} -print-file-name=libgcc_eh.a
  OUTPUT_VARIABLE brisk_gcc_eh OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
# libgcc_eh.a calls the C library in its turn (glibc's _dl_find_object,
# uClibc-ng's dl_iterate_phdr, malloc, the locks): -lc again after it.
set(BRISK_STATIC_USAGE_LIBS)
if(IS_ABSOLUTE "${brisk_gcc_eh}")
  set(BRISK_STATIC_USAGE_LIBS gcc_eh c)
endif()

target_compile_features(brisk INTERFACE cxx_std_11)
target_compile_options(brisk INTERFACE
  "$<$<COMPILE_LANGUAGE:CXX>:${BRISK_USAGE_CXXFLAGS}>")
target_link_options(brisk INTERFACE ${BRISK_USAGE_LDFLAGS})
target_link_libraries(brisk INTERFACE ${BRISK_USAGE_LIBS})

if(BUILD_SHARED_LIBS)
  set(BRISK_KIND shared)
else()
  set(BRISK_KIND static)
  set_target_properties(brisk PROPERTIES EXPORT_NAME brisk_static)
  target_link_libraries(brisk INTERFACE ${BRISK_STATIC_USAGE_LIBS})
endif()

install(TARGETS brisk EXPORT brisk-${BRISK_KIND}
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT runtime
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT development
  INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(DIRECTORY include/brisk DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}
  COMPONENT development FILES_MATCHING PATTERN "*.h")

# Opt-in: the standard header names over libbrisk's own, for code written
# against the standard library (docs/porting.md). brisk::compat adds their
# directory to brisk::brisk; brisk.pc names it in compatdir.
set(BRISK_COMPAT_INCLUDEDIR ${CMAKE_INSTALL_INCLUDEDIR}/brisk/compat)
add_library(brisk_compat INTERFACE)
add_library(brisk::compat ALIAS brisk_compat)
target_include_directories(brisk_compat INTERFACE
  $<BUILD_INTERFACE:${CMAKE_CURRENT_SOURCE_DIR}/include/brisk/compat>)
target_link_libraries(brisk_compat INTERFACE brisk)
install(DIRECTORY include/brisk/compat/ DESTINATION ${BRISK_COMPAT_INCLUDEDIR}
  COMPONENT development)

# Names the objects of a program, a library or an image tree that bring a
# second C++ runtime beside libbrisk (docs/install.md).
install(PROGRAMS scripts/brisk-check DESTINATION ${CMAKE_INSTALL_BINDIR}
  COMPONENT development)

# Built for uClibc-ng: the toolchain file and the specs that retarget the
# cross compiler, for programs built against the installed package. Installed
# with the prefix /usr into the uClibc-ng sysroot, the toolchain file takes
# that sysroot as CMAKE_SYSROOT.
if(DEFINED BRISK_UCLIBC_SYSROOT)
  install(FILES cmake/toolchain-mipsel-uclibc.cmake cmake/uclibc-gcc.specs
                cmake/musl-crt-local.map
    DESTINATION ${CMAKE_INSTALL_DATADIR}/brisk COMPONENT development)
endif()

set(BRISK_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/brisk)
install(EXPORT brisk-${BRISK_KIND} FILE briskTargets-${BRISK_KIND}.cmake NAMESPACE brisk::
  DESTINATION ${BRISK_CMAKE_DIR} COMPONENT development)
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/briskConfig.cmake.in
  ${CMAKE_CURRENT_BINARY_DIR}/briskConfig.cmake
  INSTALL_DESTINATION ${BRISK_CMAKE_DIR} PATH_VARS BRISK_COMPAT_INCLUDEDIR)
# 0.x: a new minor version may change the interface.
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/briskConfigVersion.cmake
  COMPATIBILITY SameMinorVersion)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/briskConfig.cmake
              ${CMAKE_CURRENT_BINARY_DIR}/briskConfigVersion.cmake
  DESTINATION ${BRISK_CMAKE_DIR} COMPONENT development)

# brisk.pc, written here for the configured prefix, the same from a shared
# and a static build: installing needs no write to the build tree.
foreach(dir LIBDIR INCLUDEDIR)
  if(IS_ABSOLUTE "${CMAKE_INSTALL_${dir}}")
    set(BRISK_PC_${dir} "${CMAKE_INSTALL_${dir}}")
  else()
    set(BRISK_PC_${dir} "\${prefix}/${CMAKE_INSTALL_${dir}}")
  endif()
endforeach()
list(JOIN BRISK_USAGE_CXXFLAGS " " BRISK_PC_CXXFLAGS)
list(TRANSFORM BRISK_USAGE_LIBS PREPEND -l OUTPUT_VARIABLE BRISK_PC_LIBS)
list(JOIN BRISK_PC_LIBS " " BRISK_PC_LIBS)
list(TRANSFORM BRISK_STATIC_USAGE_LIBS PREPEND -l OUTPUT_VARIABLE BRISK_PC_LIBS_PRIVATE)
list(JOIN BRISK_PC_LIBS_PRIVATE " " BRISK_PC_LIBS_PRIVATE)
list(JOIN BRISK_USAGE_LDFLAGS " " BRISK_PC_LDFLAGS)
set(BRISK_PC_PREFIX "${CMAKE_INSTALL_PREFIX}")
configure_file(${CMAKE_CURRENT_LIST_DIR}/brisk.pc.in ${CMAKE_CURRENT_BINARY_DIR}/brisk.pc @ONLY)
set(BRISK_PC_DIR ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/brisk.pc DESTINATION ${BRISK_PC_DIR}
  COMPONENT development)
# Installed into another prefix (cmake --install --prefix): the installed
# copy names that one.
install(CODE "set(brisk_configured_prefix [==[${CMAKE_INSTALL_PREFIX}]==])
set(brisk_pc_dir [==[${BRISK_PC_DIR}]==])" COMPONENT development)
install(CODE [==[
if(NOT CMAKE_INSTALL_PREFIX STREQUAL brisk_configured_prefix)
  if(NOT IS_ABSOLUTE "${brisk_pc_dir}")
    set(brisk_pc_dir "${CMAKE_INSTALL_PREFIX}/${brisk_pc_dir}")
  endif()
  file(READ "$ENV{DESTDIR}${brisk_pc_dir}/brisk.pc" brisk_pc)
  string(REGEX REPLACE "^prefix=[^\n]*" "prefix=${CMAKE_INSTALL_PREFIX}" brisk_pc "${brisk_pc}")
  file(WRITE "$ENV{DESTDIR}${brisk_pc_dir}/brisk.pc" "${brisk_pc}")
endif()
]==] COMPONENT development)
