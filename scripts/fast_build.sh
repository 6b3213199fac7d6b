# SPDX-License-Identifier: MIT
# The configuration of the project's own builds (scripts/run.sh, scripts/test.sh), sourced by
# them: built from scratch as quickly as it can be, so that a two-core machine runs all of the
# tests well inside CI's time: merged units for the sources that share the large headers,
# debug information of lines only (enough for a sanitizer's report and a debugger's stack),
# warnings as errors, ccache when installed. The packaging-flags build of the matrix compiles
# one unit per source, as distributions do.
fast=(-G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DYAOYUAN_WERROR=ON -DYAOYUAN_UNITY=ON
  "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG")
if command -v ccache >/dev/null; then fast+=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
