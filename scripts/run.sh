#!/usr/bin/env bash
# Sets up, builds and starts the program.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/release -j "$(nproc)"

# Until the window lands, show a chart from the command line.
exec build/release/src/cli/yaoyuan-cli place 甲子 丙寅 甲子 1 男 "$@"
