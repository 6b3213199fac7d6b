#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the library (the install component `dev`) into a temporary prefix, checks what it
# holds, and builds two programs outside the project against it — one through
# find_package(Yaoyuan), one through pkg-config — that cast a chart and check its pillars.
# Usage: check_library.sh CMAKE BUILD_DIR SOURCE_DIR CXX "EXTRA_FLAGS"
set -uo pipefail
cmake=$1 build=$2 source=$3 cxx=$4 flags=$5

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
status=0
fail() {
  echo "FAIL: $*" >&2
  status=1
}

unset DESTDIR
if ! "$cmake" --install "$build" --prefix "$prefix" --component dev >"$work/install.log" 2>&1; then
  cat "$work/install.log" >&2
  echo "FAIL: cmake --install $build --prefix $prefix --component dev failed" >&2
  exit 1
fi

# The public headers, and nothing of the core's own headers.
for header in yaoyuan.hpp calendar.hpp chart.hpp result.hpp export.hpp version.hpp; do
  [ -f "$prefix/include/yaoyuan/$header" ] || fail "include/yaoyuan/$header is not installed"
done
[ -z "$(find "$prefix/include" -mindepth 1 -maxdepth 1 ! -name yaoyuan)" ] ||
  fail "include/ holds more than yaoyuan/: $(ls "$prefix/include")"
if grep -rlE '#include "(astro|ganzhi|chart|text|cli|app)/' "$prefix/include"; then
  fail "an installed header includes a header of the core"
fi
config=$(find "$prefix" -name YaoyuanConfig.cmake)
[ -n "$config" ] || fail "YaoyuanConfig.cmake is not installed"
[ -n "$(find "$prefix" -name YaoyuanConfigVersion.cmake)" ] || fail "no YaoyuanConfigVersion.cmake"
pc=$(find "$prefix" -name yaoyuan.pc)
[ -n "$pc" ] || fail "yaoyuan.pc is not installed"
[ -n "$(find "$prefix" -name 'libyaoyuan.a' -o -name 'libyaoyuan.so*')" ] ||
  fail "the library is not installed"
# A shared library exports the public functions only, under its SONAME.
for so in $(find "$prefix" -name 'libyaoyuan.so.*' -type f); do
  soname=$(readelf -d "$so" | sed -n 's/.*SONAME.*\[\(.*\)\].*/\1/p')
  [[ $soname == libyaoyuan.so.[0-9]* ]] || fail "$so has SONAME '$soname'"
  exported=$(nm -DC --defined-only "$so" | grep -E ' [TW] yaoyuan::' | grep -v 'yaoyuan::api::' |
             grep -vE 'std::|operator|__' | head -5)
  [ -z "$exported" ] || fail "$so exports internals: $exported"
done
[ $status -eq 0 ] || exit $status

# With find_package.
if ! CXX=$cxx "$cmake" -S "$source/tests/install/consumer/cmake" -B "$work/cmake-build" \
  -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_CXX_FLAGS="$flags" >"$work/cmake.log" 2>&1 ||
  ! "$cmake" --build "$work/cmake-build" >>"$work/cmake.log" 2>&1; then
  cat "$work/cmake.log" >&2
  fail "the find_package(Yaoyuan) consumer does not build"
elif ! out=$("$work/cmake-build/cast" 2>&1); then
  fail "the find_package(Yaoyuan) consumer fails: $out"
fi

# With pkg-config, whose flags alone must be what the headers need: each installed header
# compiles on its own with them, and the consumer builds with them and no -std of its own
# (g++ 12 and clang 14 default to older standards).
if command -v pkg-config >/dev/null; then
  export PKG_CONFIG_PATH=$(dirname "$pc")
  for header in "$prefix"/include/yaoyuan/*.hpp; do
    # shellcheck disable=SC2046,SC2086
    if ! printf '#include <yaoyuan/%s>\n' "${header##*/}" |
      "$cxx" $flags -x c++ -fsyntax-only - $(pkg-config --cflags yaoyuan) >"$work/header.log" 2>&1; then
      cat "$work/header.log" >&2
      fail "yaoyuan/${header##*/} does not compile with pkg-config --cflags yaoyuan alone"
    fi
  done
  # shellcheck disable=SC2046,SC2086
  if ! "$cxx" $flags "$source/tests/install/consumer/cast.cpp" -o "$work/cast-pc" \
    $(pkg-config --cflags --libs yaoyuan) >"$work/pc.log" 2>&1; then
    cat "$work/pc.log" >&2
    fail "the pkg-config consumer does not build"
  elif ! out=$("$work/cast-pc" 2>&1); then
    fail "the pkg-config consumer fails: $out"
  fi
  [ "$(pkg-config --modversion yaoyuan)" = "$(sed -n 's/^Version: //p' "$pc")" ] ||
    fail "pkg-config --modversion disagrees with yaoyuan.pc"
else
  echo "pkg-config not available: the pkg-config consumer is not built"
fi
exit $status
