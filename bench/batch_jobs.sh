#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Charts per second of `chart --batch` on 1, 2, 4, 8 and all cores, for a batch of LINES
# random moments (default 1 000 000) of the years 1900 … 2100.
#
#   bench/batch_jobs.sh [CLI] [LINES]
#
# CLI defaults to build/release/src/cli/yaoyuan-cli. The output goes to /dev/null; each run is
# timed once (the batch is long enough for one run to be steady).
set -euo pipefail
cd "$(dirname "$0")/.."
cli=${1:-build/release/src/cli/yaoyuan-cli}
lines=${2:-1000000}
input=$(mktemp)
trap 'rm -f "$input"' EXIT
awk -v n="$lines" 'BEGIN { x = 7; for (i = 0; i < n; ++i) {
    x = (x * 1103515245 + 12345) % 2147483648; y = 1900 + x % 201;
    x = (x * 1103515245 + 12345) % 2147483648; m = 1 + x % 12;
    x = (x * 1103515245 + 12345) % 2147483648; d = 1 + x % 28;
    x = (x * 1103515245 + 12345) % 2147483648; h = x % 25;
    printf "%d %d %d %d %s\n", y, m, d, h, (x % 2 ? "男" : "女") } }' >"$input"
cores=$(nproc)
# CPU seconds (user + system) are shown beside the wall time: on a shared machine the cores the
# batch actually got (CPU seconds / wall seconds) tell a slow machine from a batch that waits.
printf "%8s %10s %14s %10s %10s %12s\n" jobs seconds charts/s speed-up cpu-s cores-busy
one=""
TIMEFORMAT='%R %U %S'
for jobs in 1 2 4 8 "$cores"; do
  times=$({ time "$cli" chart --batch "$input" --jobs "$jobs" >/dev/null; } 2>&1)
  read -r wall user system <<<"$times"
  awk -v jobs="$jobs" -v w="$wall" -v u="$user" -v s="$system" -v n="$lines" -v one="$one" 'BEGIN {
    rate = n / w; if (one == "") one = rate
    printf "%8s %10.2f %14.0f %10.2f %10.2f %12.2f\n", jobs, w, rate, rate / one, u + s, (u + s) / w }'
  [ -n "$one" ] || one=$(awk -v w="$wall" -v n="$lines" 'BEGIN { print n / w }')
done
