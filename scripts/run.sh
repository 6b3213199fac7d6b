#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Sets up, builds and opens the chart window.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DYAOYUAN_WERROR=ON >/dev/null
cmake --build build/release -j "$(nproc)"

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
