#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Checks that the calendar and the charts come out the same whatever compiler and flags build
# them: every build prints `terms` and `moons` of every 7th year −999 … 9999 and a batch of
# 10 000 charts, and all of them must be identical, byte for byte.
#
#   scripts/same_results.sh CLI CLI…      compare yaoyuan-cli programs already built
#   scripts/same_results.sh --matrix      build g++ 12 and clang 14, -O0 … -O3, with and
#                                         without -march=native (in build/same-results/), and
#                                         compare them all
#
# JOBS (default 3) sets the parallel compile and run jobs. Exit status 0 when all agree.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${JOBS:-3}
work=build/same-results
mkdir -p "$work"

# The 10 000 moments of the batch, the same on every run (a linear congruential sequence),
# a few of them bad lines.
batch=$work/batch.txt
if [ ! -s "$batch" ]; then
  awk 'BEGIN { x = 18; for (i = 0; i < 10000; ++i) {
      x = (x * 1103515245 + 12345) % 2147483648; y = -999 + x % 10999;
      x = (x * 1103515245 + 12345) % 2147483648; m = 1 + x % 12;
      x = (x * 1103515245 + 12345) % 2147483648; d = 1 + x % 31;
      x = (x * 1103515245 + 12345) % 2147483648; h = x % 25;
      x = (x * 1103515245 + 12345) % 2147483648; s = x % 3;
      printf "%d %d %d %d%s\n", y, m, d, h, (s == 0 ? " 男" : s == 1 ? " 女" : "") } }' >"$batch"
fi

# Everything one program prints for the comparison, into $2.
results() {
  local cli=$1 out=$2
  seq -999 7 9999 | xargs -P "$jobs" -I{} sh -c \
    "'$cli' terms {} >'$out.terms.{}' && '$cli' moons {} >'$out.moons.{}'"
  : >"$out"
  for year in $(seq -999 7 9999); do
    cat "$out.terms.$year" "$out.moons.$year" >>"$out"
    rm -f "$out.terms.$year" "$out.moons.$year"
  done
  "$cli" chart --batch "$batch" --jobs "$jobs" >>"$out" || [ $? -eq 2 ]
}

programs=()
names=()
if [ "${1:-}" = "--matrix" ]; then
  launcher=()
  if command -v ccache >/dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
  for compiler in g++ clang++-14; do
    for level in 0 1 2 3; do
      for arch in "" native; do
        name=${compiler%%+*}-O$level${arch:+-march=$arch}
        dir=$work/$name
        flags="-O$level${arch:+ -march=$arch}"
        cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=None -DCMAKE_CXX_COMPILER="$compiler" \
          -DCMAKE_CXX_FLAGS="$flags" -DYAOYUAN_GUI=OFF -DYAOYUAN_TESTS=OFF -DYAOYUAN_BENCH=OFF \
          "${launcher[@]}" >/dev/null
        cmake --build "$dir" -j "$jobs" --target yaoyuan-cli >/dev/null
        programs+=("$dir/src/cli/yaoyuan-cli")
        names+=("$name")
      done
    done
  done
else
  [ $# -ge 2 ] || { echo "usage: $0 CLI CLI… | --matrix" >&2; exit 2; }
  programs=("$@")
  names=("$@")
fi

status=0
reference=""
for i in "${!programs[@]}"; do
  out=$work/results.$i.txt
  results "${programs[$i]}" "$out"
  if [ -z "$reference" ]; then
    reference=$out
    echo "${names[$i]}: $(wc -l <"$out") lines (the reference)"
  elif cmp -s "$reference" "$out"; then
    echo "${names[$i]}: the same"
  else
    echo "${names[$i]}: DIFFERENT from ${names[0]}:" >&2
    diff "$reference" "$out" | head -20 >&2
    status=1
  fi
done
exit $status
