#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# yaoyuan-cli names only the libraries every command uses: Qt, date/tz and SQLite are loaded by
# the commands that need them (its modules, the chart book), fmt is compiled in, and with the
# C++ runtime linked in (YAOYUAN_CLI_STATIC_RUNTIME) neither libstdc++ nor libgcc_s is named.
set -uo pipefail
program=$1 static_runtime=$2
if ! command -v readelf >/dev/null; then
  echo "readelf not available: needed libraries not checked"
  exit 77
fi
needed=$(readelf -d "$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
echo "$program needs:" $needed
unwanted='^lib(Qt|date|sqlite3|fmt)'
if [ "$static_runtime" = ON ] || [ "$static_runtime" = 1 ]; then
  unwanted='^lib(Qt|date|sqlite3|fmt|stdc\+\+|gcc_s)'
fi
if grep -E "$unwanted" <<<"$needed"; then
  echo "FAIL: yaoyuan-cli names a library that only some commands use" >&2
  exit 1
fi
