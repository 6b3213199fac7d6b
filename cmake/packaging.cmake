# SPDX-License-Identifier: MIT
# Installation layout and packages (desktop entry, icon, licence and changelog, CPack).
#
# The programs install their own binaries (src/cli, src/app). This file adds what makes the
# window a desktop program -- the menu entry and the icon, in the freedesktop places under
# share/ -- and the Debian package built by CPack (`cpack -G DEB` or the `package` target).

# A menu entry is only useful with the program it starts, so the entry and the icon come with
# the window.
if(TARGET yaoyuan)
  install(FILES ${PROJECT_SOURCE_DIR}/desktop/yaoyuan.desktop
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${PROJECT_SOURCE_DIR}/desktop/yaoyuan.svg
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
endif()

include(${CMAKE_CURRENT_LIST_DIR}/documentation.cmake)

# Debian package. The runtime packages are the Debian 12 (bookworm) ones the programs use:
# the C and C++ runtimes; SQLite, which the programs load when a book is opened (so none names
# it among its needed libraries); for the window Qt 6 Widgets, Gui (which also carries the xcb
# and offscreen platform plugins) and Core, and a font with the CJK characters every label is
# written in; the sanitizer runtimes in a sanitizer build. tests/install checks the list
# against the libraries the packaged programs name.
#
# The C++ runtimes are asked at least as new as the compiler that built the programs.
set(yaoyuan_gcc 12)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  string(REGEX MATCH "^[0-9]+" yaoyuan_gcc "${CMAKE_CXX_COMPILER_VERSION}")
endif()
# The C library: 2.34 for the programs themselves; with the C++ runtime linked into
# yaoyuan-cli, the runtime's archive uses what the build machine's glibc has (GCC 12 on
# Debian 12: arc4random, _dl_find_object), so that version.
set(yaoyuan_glibc 2.34)
if(YAOYUAN_CLI_STATIC_RUNTIME)
  execute_process(COMMAND getconf GNU_LIBC_VERSION OUTPUT_VARIABLE yaoyuan_build_glibc
                  OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  if(yaoyuan_build_glibc MATCHES "([0-9]+\\.[0-9]+)" AND CMAKE_MATCH_1 VERSION_GREATER yaoyuan_glibc)
    set(yaoyuan_glibc ${CMAKE_MATCH_1})
  endif()
endif()
set(yaoyuan_deb_depends
  "libc6 (>= ${yaoyuan_glibc})" "libstdc++6 (>= ${yaoyuan_gcc})" "libgcc-s1 (>= ${yaoyuan_gcc})")
# The chart book is a SQLite database (book/sqlite_library.hpp loads the library).
find_package(SQLite3 QUIET)
if(SQLite3_FOUND)
  list(APPEND yaoyuan_deb_depends "libsqlite3-0 (>= ${SQLite3_VERSION})")
endif()
# fmt is compiled into the programs (its header-only form): no libfmt package.
# Zones: date/tz reads the system's tz database.
find_package(date QUIET)
if(TARGET date::date-tz)
  get_target_property(yaoyuan_date_type date::date-tz TYPE)
  if(yaoyuan_date_type STREQUAL "SHARED_LIBRARY")
    list(APPEND yaoyuan_deb_depends "libdate-tz3 (>= ${date_VERSION})")
  endif()
endif()
list(APPEND yaoyuan_deb_depends "tzdata")
# With the GUI on, Qt is used by the window and by whatever else links the window's code (the
# command-line tool's chart picture).
if(YAOYUAN_GUI)
  find_package(Qt6 QUIET COMPONENTS Core)
endif()
if(YAOYUAN_GUI AND Qt6_FOUND)
  set(yaoyuan_qt "${Qt6_VERSION_MAJOR}.${Qt6_VERSION_MINOR}")
  list(APPEND yaoyuan_deb_depends
    "libqt6widgets6 (>= ${yaoyuan_qt})" "libqt6gui6 (>= ${yaoyuan_qt})"
    "libqt6svg6 (>= ${yaoyuan_qt})" "libqt6printsupport6 (>= ${yaoyuan_qt})"
    "libqt6core6 (>= ${yaoyuan_qt})" "fonts-wqy-microhei | fonts-noto-cjk")
endif()
# The toolkit's own Chinese (the buttons of dialogs, the file and print dialogs); without it
# those stay English.
if(YAOYUAN_GUI AND Qt6_FOUND)
  set(CPACK_DEBIAN_YAOYUAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")
endif()
if(YAOYUAN_SANITIZE AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  # GCC 12's runtimes; the sanitizer build is for testing, but its package should still install.
  list(APPEND yaoyuan_deb_depends "libasan8 (>= ${yaoyuan_gcc})" "libubsan1 (>= ${yaoyuan_gcc})")
endif()
list(JOIN yaoyuan_deb_depends ", " CPACK_DEBIAN_PACKAGE_DEPENDS)

# The package's maintainer: the project's own contact, named here once, so that no build
# depends on who builds it (a fresh machine knows no git user). A packager who rebuilds it
# says who they are as Debian's own tools ask (DEBFULLNAME and DEBEMAIL), or sets the cache
# variable.
set(yaoyuan_contact_name "Yaoyuan developers")
set(yaoyuan_contact_address "maintainers@users.noreply.c-seed-3aa94fde.example")
set(yaoyuan_maintainer "${yaoyuan_contact_name} <${yaoyuan_contact_address}>")
# DEBEMAIL may hold the whole "Name <address>", as dch allows.
if("$ENV{DEBEMAIL}" MATCHES "^[^<>]+ <[^<>]+>$")
  set(yaoyuan_maintainer "$ENV{DEBEMAIL}")
elseif(NOT "$ENV{DEBEMAIL}" STREQUAL "")
  if(NOT "$ENV{DEBFULLNAME}" STREQUAL "")
    set(yaoyuan_maintainer "$ENV{DEBFULLNAME} <$ENV{DEBEMAIL}>")
  else()
    set(yaoyuan_maintainer "${yaoyuan_contact_name} <$ENV{DEBEMAIL}>")
  endif()
endif()
set(YAOYUAN_PACKAGE_MAINTAINER "${yaoyuan_maintainer}" CACHE STRING
    "Maintainer of the Debian package, as \"Name <address>\" (default: DEBFULLNAME and DEBEMAIL, or the project's contact)")
if(NOT YAOYUAN_PACKAGE_MAINTAINER MATCHES "^[^<>]+ <[^<>@ ]+@[^<>@ ]+>$")
  message(FATAL_ERROR "the package's maintainer is \"Name <address>\", not "
                      "\"${YAOYUAN_PACKAGE_MAINTAINER}\" (YAOYUAN_PACKAGE_MAINTAINER, DEBFULLNAME, DEBEMAIL)")
endif()

set(CPACK_PACKAGE_NAME "yaoyuan")
set(CPACK_PACKAGE_VENDOR "the Yaoyuan developers")
set(CPACK_PACKAGE_CONTACT "${YAOYUAN_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "曜垣 Zi Wei Dou Shu birth charts from astronomy")
# Debian shows the long description as it stands: no line wider than 80 columns (a Chinese
# character takes two), a blank line between paragraphs.
set(CPACK_PACKAGE_DESCRIPTION [=[
曜垣从公历出生年、月、日、时与性别排紫微斗数命盘：四柱与农历日期
由天文学算出（VSOP87D 太阳、IAU 1980 章动、Meeus 朔望、ΔT 表），
诸星、十二宫、命宫身宫与大限小限安放在传统的十二宫方盘里，并标出
庙乐旺。

Yaoyuan casts a Zi Wei Dou Shu (紫微斗数) birth chart in one traditional
school's manner. From a civil birth moment and a sex it computes the four
sexagenary pillars and the Chinese lunar date from astronomy, places the stars,
palaces and limits in the twelve branch palaces, grades their brightness and
draws the traditional square of twelve boxes. The package holds the chart
window (yaoyuan) and the command-line tool (yaoyuan-cli).]=])
# What Debian asks of every package's doc folder: the licence as a machine-readable copyright
# file, and the changelog compressed the reproducible way (no name, no time stamp in the gzip).
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
find_program(YAOYUAN_GZIP gzip REQUIRED)
add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/changelog.gz
  COMMAND ${CMAKE_COMMAND} -DINPUT=${PROJECT_SOURCE_DIR}/CHANGELOG.md
          -DOUTPUT=${PROJECT_BINARY_DIR}/changelog -DPACKAGE=yaoyuan
          "-DMAINTAINER=${YAOYUAN_PACKAGE_MAINTAINER}"
          -P ${PROJECT_SOURCE_DIR}/cmake/debian_changelog.cmake
  COMMAND ${YAOYUAN_GZIP} -9 -n -f ${PROJECT_BINARY_DIR}/changelog
  DEPENDS ${PROJECT_SOURCE_DIR}/CHANGELOG.md ${PROJECT_SOURCE_DIR}/cmake/debian_changelog.cmake
  VERBATIM)
add_custom_target(yaoyuan_changelog ALL DEPENDS ${PROJECT_BINARY_DIR}/changelog.gz)
install(FILES ${PROJECT_BINARY_DIR}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR "DEB")
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
set(CPACK_DEBIAN_PACKAGE_SECTION "utils")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
set(CPACK_DEBIAN_FILE_NAME "DEB-DEFAULT")
set(CPACK_DEBIAN_COMPRESSION_TYPE "xz")

include(${CMAKE_CURRENT_LIST_DIR}/packaging_components.cmake)
include(CPack)
