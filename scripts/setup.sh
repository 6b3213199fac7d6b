#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs what a Debian 12 machine lacks for building, testing and running Yaoyuan.
# Idempotent: when every package is present it only checks and returns.
set -euo pipefail

packages=(
  cmake g++ ninja-build pkgconf dpkg-dev ccache
  libgtest-dev libgmock-dev libbenchmark-dev
  libcli11-dev nlohmann-json3-dev libfmt-dev libhowardhinnant-date-dev tzdata
  libsqlite3-dev sqlite3 xz-utils
  qt6-base-dev qt6-svg-dev fonts-wqy-microhei qt6-translations-l10n
  xvfb x11-utils xauth desktop-file-utils
  clang-14 libclang-rt-14-dev
  lintian help2man appstream groff-base python3-jsonschema
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
if [ "$(id -u)" -ne 0 ]; then sudo=(sudo); fi
echo "setup: installing ${missing[*]}" >&2
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
