# SPDX-License-Identifier: MIT
# The Debian packages by install component: `yaoyuan` (the programs, and everything installed
# without a component) is the package yaoyuan as before; `dev` (the library, its headers and
# its CMake and pkg-config files) is libyaoyuan-dev. Included by packaging.cmake before CPack.
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL yaoyuan dev)

set(CPACK_DEBIAN_YAOYUAN_PACKAGE_NAME "yaoyuan")
set(CPACK_DEBIAN_YAOYUAN_FILE_NAME "DEB-DEFAULT")
# CPack puts the summary (CPACK_PACKAGE_DESCRIPTION_SUMMARY) first as every package's synopsis.
set(CPACK_COMPONENT_YAOYUAN_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")

set(CPACK_DEBIAN_DEV_PACKAGE_NAME "libyaoyuan-dev")
set(CPACK_DEBIAN_DEV_FILE_NAME "DEB-DEFAULT")
set(CPACK_DEBIAN_DEV_PACKAGE_SECTION "libdevel")
# A static library and headers: what a program built against them needs is a C++20 compiler's
# standard library.
set(CPACK_DEBIAN_DEV_PACKAGE_DEPENDS "libstdc++-${yaoyuan_gcc}-dev")
set(CPACK_COMPONENT_DEV_DESCRIPTION "The development files of the Yaoyuan library, which casts a Zi Wei Dou Shu
birth chart and computes the Chinese lunar date, the four pillars, the solar
terms and the new moons of a year from astronomy: the C++20 headers
(<yaoyuan/yaoyuan.hpp>), the library, its CMake package (Yaoyuan::yaoyuan)
and its pkg-config file (yaoyuan).")

# Every Debian package carries the licence and the changelog in its own doc folder.
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright
  DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/libyaoyuan-dev COMPONENT dev)
install(FILES ${PROJECT_BINARY_DIR}/changelog.gz
  DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/libyaoyuan-dev COMPONENT dev)
