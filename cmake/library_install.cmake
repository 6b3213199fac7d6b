# SPDX-License-Identifier: MIT
# Installing the library for other programs (the `dev` component, Debian's -dev package): the
# headers of include/yaoyuan/, the library, the CMake package (YaoyuanConfig.cmake and its
# version file, exporting Yaoyuan::yaoyuan) and yaoyuan.pc for pkg-config.
include(CMakePackageConfigHelpers)

# The library's own folder is the multiarch one where the system has one (Debian:
# lib/x86_64-linux-gnu), whatever the prefix: pkg-config and CMake search it under /usr and
# /usr/local alike, and cross-compilation finds the .pc file there.
set(yaoyuan_libdir ${CMAKE_INSTALL_LIBDIR})
if(CMAKE_LIBRARY_ARCHITECTURE AND CMAKE_INSTALL_LIBDIR STREQUAL "lib")
  set(yaoyuan_libdir lib/${CMAKE_LIBRARY_ARCHITECTURE})
endif()
set(yaoyuan_cmake_dir ${yaoyuan_libdir}/cmake/Yaoyuan)
install(TARGETS yaoyuan_library EXPORT YaoyuanTargets
  ARCHIVE DESTINATION ${yaoyuan_libdir} COMPONENT dev
  LIBRARY DESTINATION ${yaoyuan_libdir} COMPONENT dev NAMELINK_COMPONENT dev
  INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/include/yaoyuan DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}
  COMPONENT dev FILES_MATCHING PATTERN "*.hpp")
install(FILES ${PROJECT_BINARY_DIR}/include/yaoyuan/version.hpp
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/yaoyuan COMPONENT dev)
install(EXPORT YaoyuanTargets NAMESPACE Yaoyuan:: DESTINATION ${yaoyuan_cmake_dir}
  COMPONENT dev)

configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/YaoyuanConfig.cmake.in
  ${PROJECT_BINARY_DIR}/YaoyuanConfig.cmake INSTALL_DESTINATION ${yaoyuan_cmake_dir})
# Before 1.0 a minor version may change the interface.
write_basic_package_version_file(${PROJECT_BINARY_DIR}/YaoyuanConfigVersion.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMinorVersion)
install(FILES ${PROJECT_BINARY_DIR}/YaoyuanConfig.cmake
  ${PROJECT_BINARY_DIR}/YaoyuanConfigVersion.cmake DESTINATION ${yaoyuan_cmake_dir}
  COMPONENT dev)

# The .pc file finds the prefix from its own place, so an installed tree can be moved.
file(RELATIVE_PATH yaoyuan_pc_to_prefix /${yaoyuan_libdir}/pkgconfig /)
string(REGEX REPLACE "/$" "" yaoyuan_pc_to_prefix "${yaoyuan_pc_to_prefix}")
configure_file(${PROJECT_SOURCE_DIR}/cmake/yaoyuan.pc.in ${PROJECT_BINARY_DIR}/yaoyuan.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/yaoyuan.pc DESTINATION ${yaoyuan_libdir}/pkgconfig
  COMPONENT dev)
