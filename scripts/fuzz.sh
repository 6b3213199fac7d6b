#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the libFuzzer targets of fuzz/ with clang (ASan + UBSan, build/fuzz) and runs every
# target at once, each for a bounded time from its committed seed corpus. A crash, a hang, a
# leak, a sanitizer report or a failed check in any target fails the script; the input that
# did it is kept in build/fuzz/artifacts/.
# Usage: scripts/fuzz.sh [SECONDS_PER_TARGET]   (default 30)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
seconds=${1:-30}

if ! command -v clang++-14 >/dev/null; then
  echo "fuzz: clang++-14 is not installed; the fuzz targets are not run"
  exit 0
fi
CC=clang-14 CXX=clang++-14 cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DYAOYUAN_WERROR=ON -DYAOYUAN_FUZZ=ON -DYAOYUAN_GUI=OFF -DYAOYUAN_TESTS=OFF \
  -DYAOYUAN_BENCH=OFF -DYAOYUAN_UNITY=ON >/dev/null
cmake --build build/fuzz -j "$(nproc)"

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p build/fuzz/artifacts

names=()
pids=()
for source in fuzz/*_fuzz.cpp; do
  name=$(basename "$source" .cpp)
  exe=build/fuzz/fuzz/$name
  mkdir -p "$work/$name/new"
  options=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1
    -artifact_prefix="$root/build/fuzz/artifacts/$name-")
  if [ -f "fuzz/${name%_fuzz}.dict" ]; then options+=(-dict="$root/fuzz/${name%_fuzz}.dict"); fi
  # Each target runs in a folder of its own: whatever it writes stays there.
  (cd "$work/$name" && exec "$root/$exe" "${options[@]}" new "$root/fuzz/corpus/$name" \
    </dev/null >log 2>&1) &
  names+=("$name")
  pids+=($!)
done

status=0
for i in "${!names[@]}"; do
  name=${names[$i]}
  if wait "${pids[$i]}"; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/$name/log")
    rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$work/$name/log")
    echo "fuzz: $name: ${runs:-?} inputs in ${seconds} s (${rate:-?}/s), no fault"
  else
    echo "fuzz: $name FAILED; its log ends:"
    tail -n 60 "$work/$name/log"
    status=1
  fi
done
exit $status
