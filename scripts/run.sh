#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Sets up, builds and opens the chart window.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
# The configuration scripts/test.sh builds too; only the window itself is built here.
# shellcheck source=scripts/fast_build.sh
source scripts/fast_build.sh
cmake -S . -B build/release "${fast[@]}" >/dev/null
cmake --build build/release -j "$(nproc)" --target yaoyuan

window=build/release/src/app/yaoyuan
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  cat >&2 <<MSG
run: there is no display here (neither DISPLAY nor WAYLAND_DISPLAY is set), so the
run: window cannot open. Built: $window
run: to run it on a virtual X server instead:
run:   xvfb-run -a $window
MSG
  exit 1
fi
exec "$window"
