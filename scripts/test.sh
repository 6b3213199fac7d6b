#!/usr/bin/env bash
# Sets up, builds and runs every test: a release build and an ASan + UBSan build.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
jobs=$(nproc)

cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/release -j "$jobs"
cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DYAOYUAN_SANITIZE=ON \
  -DYAOYUAN_BENCH=OFF >/dev/null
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
ctest --test-dir build/asan --output-on-failure -j "$jobs" || status=1
exit $status
