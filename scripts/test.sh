#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Sets up, builds and runs every test: a release build and an ASan + UBSan build, the threads
# test under ThreadSanitizer, the build matrix (scripts/build_matrix.sh, which also checks that
# its builds print the same results), the fuzz targets and the release tests in other zones.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
jobs=$(nproc)

# shellcheck source=scripts/fast_build.sh
source scripts/fast_build.sh

cmake -S . -B build/release "${fast[@]}" >/dev/null
cmake --build build/release -j "$jobs"
# The sanitizers' build at -O1, as their manuals advise: a third less to compile than -O2, and
# the checks are the same.
cmake -S . -B build/asan "${fast[@]}" "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG" \
  -DYAOYUAN_SANITIZE=ON -DYAOYUAN_BENCH=OFF >/dev/null
cmake --build build/asan -j "$jobs"

# Headless Qt; a private runtime folder keeps Qt quiet.
export QT_QPA_PLATFORM=offscreen
XDG_RUNTIME_DIR=$(mktemp -d)
export XDG_RUNTIME_DIR
trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

status=0
echo "== release build =="
ctest --test-dir build/release --output-on-failure -j "$jobs" || status=1
echo "== ASan + UBSan build =="
# The style checks read the sources, not what a compiler made of them: the release run
# has checked them.
ctest --test-dir build/asan --output-on-failure -j "$jobs" -LE style || status=1

# ThreadSanitizer over the charts cast from several threads at once: only that test program
# is built (the core and the test, no window, no benchmarks).
echo "== ThreadSanitizer: charts from several threads =="
cmake -S . -B build/tsan "${fast[@]}" -DYAOYUAN_TSAN=ON -DYAOYUAN_GUI=OFF -DYAOYUAN_BENCH=OFF \
  >/dev/null
if cmake --build build/tsan -j "$jobs" --target test_threads; then
  TSAN_OPTIONS=${TSAN_OPTIONS:-halt_on_error=1} \
    ctest --test-dir build/tsan --output-on-failure -L threads || status=1
else
  status=1
fi

# The builds others make: g++ and clang at -O3 and Debian's packaging flags, each with
# warnings as errors and its fast tests.
scripts/build_matrix.sh || status=1

# ---- Reliability: fuzzing and the host's time zone -----------------------------------------
# The libFuzzer targets of fuzz/ (clang, ASan + UBSan), all at once, each for 30 seconds.
echo "== fuzz targets =="
scripts/fuzz.sh 30 || status=1
# No result may depend on the host's time zone: the release suite again under zones with
# other offsets and rules (Shanghai kept summer time in 1986 … 1991, Lord Howe moves its
# clocks by half an hour). Left out of these runs: the test programs of the core alone (label
# core; the core reads no clock and no zone, which layers.CoreReadsNoClock checks), the
# whole-range walk, the layout check and the install tests, which read no clock either.
zones=(Asia/Shanghai America/New_York Europe/London Australia/Lord_Howe)
# UTC too, unless the runs above already ran in it.
if [ "$(date +%Z)" != UTC ]; then zones=(UTC "${zones[@]}"); fi
for zone in "${zones[@]}"; do
  echo "== release build, TZ=$zone =="
  TZ=$zone ctest --test-dir build/release --output-on-failure -j "$jobs" \
    -LE 'whole_range|style|install|core' || status=1
done
exit $status
