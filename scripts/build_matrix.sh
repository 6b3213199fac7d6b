#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the project the ways others build it, each with warnings as errors, runs the fast
# tests of each build (everything but the whole-range walk), and checks that the programs of
# all the builds print the same calendar and charts, byte for byte (scripts/same_results.sh):
#   gcc    g++ 12, CMake's Release type (-O3); the library, the tools and their tests, without
#          the window (g++ builds the window twice already, in the main and sanitizer builds)
#   clang  clang 14, Release (-O3), everything
#   dpkg   g++ with the flags Debian's packaging gives (dpkg-buildflags: -O2, fortify,
#          stack protector, format security, relro), CMake's None type as debhelper uses;
#          everything, and the package and lintian tests over what these flags make
#   clang-asan  clang 14 with ASan + UBSan at -O1, as scripts/test.sh's sanitizer build is
#          with CXX=clang++-14: the libraries and the command-line tool, compiled only (the
#          g++ sanitizer build runs the tests; the other builds compile the window and the
#          tests), so that the warnings of clang at that level cannot come back
# Lean on purpose, so that CI stays well inside its time on a two-core machine: the benchmarks
# are left out (the main builds compile them), and so are the tests that do not depend on the
# compiler or its flags (the layout check, label style; the install tests, label install,
# except in the dpkg build); the g++ and clang builds compile the sources that share large
# headers in merged units (YAOYUAN_UNITY), while the dpkg build compiles one unit per source,
# as distributions do, which also shows a source that misses an include of its own. ccache,
# when installed, keeps a repeated run cheap. Called by scripts/test.sh, which sets up the
# test environment.
# Usage: scripts/build_matrix.sh [NAME...]   (default: all four)
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=$(nproc)
launcher=()
if command -v ccache >/dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
common=(-G Ninja -DYAOYUAN_WERROR=ON -DYAOYUAN_BENCH=OFF "${launcher[@]}")

configure() {
  local name=$1
  case $name in
    gcc)
      CC=gcc CXX=g++ cmake -S . -B "build/matrix-$name" "${common[@]}" \
        -DCMAKE_BUILD_TYPE=Release -DYAOYUAN_GUI=OFF -DYAOYUAN_UNITY=ON >/dev/null ;;
    clang)
      CC=clang-14 CXX=clang++-14 cmake -S . -B "build/matrix-$name" "${common[@]}" \
        -DCMAKE_BUILD_TYPE=Release -DYAOYUAN_UNITY=ON >/dev/null ;;
    clang-asan)
      CC=clang-14 CXX=clang++-14 cmake -S . -B "build/matrix-$name" "${common[@]}" \
        -DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG" \
        -DYAOYUAN_SANITIZE=ON -DYAOYUAN_GUI=OFF -DYAOYUAN_TESTS=OFF -DYAOYUAN_UNITY=ON \
        >/dev/null ;;
    dpkg)
      CC=gcc CXX=g++ CXXFLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)" \
        LDFLAGS="$(dpkg-buildflags --get LDFLAGS)" \
        cmake -S . -B "build/matrix-$name" "${common[@]}" -DCMAKE_BUILD_TYPE=None >/dev/null ;;
    *)
      echo "build_matrix: unknown build '$name' (gcc, clang, dpkg, clang-asan)" >&2
      return 2 ;;
  esac
}

names=("$@")
if [ ${#names[@]} -eq 0 ]; then names=(gcc clang dpkg clang-asan); fi
status=0
built=()
for name in "${names[@]}"; do
  echo "== matrix: $name build =="
  # A configuration change (another compiler or other flags) needs a fresh cache.
  rm -f "build/matrix-$name/CMakeCache.txt"
  if ! configure "$name" || ! cmake --build "build/matrix-$name" -j "$jobs"; then
    echo "build_matrix: the $name build FAILED"
    status=1
    continue
  fi
  if [ "$name" = clang-asan ]; then continue; fi
  left_out='whole_range|style|install'
  if [ "$name" = dpkg ]; then left_out='whole_range|style'; fi
  ctest --test-dir "build/matrix-$name" --output-on-failure -j "$jobs" -LE "$left_out" || status=1
  built+=("build/matrix-$name/src/cli/yaoyuan-cli")
done
if [ ${#built[@]} -ge 2 ]; then
  echo "== matrix: the same results from every build =="
  JOBS=$jobs scripts/same_results.sh "${built[@]}" || status=1
fi
exit $status
