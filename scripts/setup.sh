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
  xvfb x11-utils xauth desktop-file-utils librsvg2-bin
  clang-14 libclang-rt-14-dev
  lintian help2man appstream groff-base python3-jsonschema
  nodejs
)

# Debian's nodejs comes without npm, which is its own package; a nodejs with npm inside (the
# NodeSource build) conflicts with that package.
if ! command -v npm >/dev/null; then packages+=(npm); fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=()
  if [ "$(id -u)" -ne 0 ]; then sudo=(sudo); fi
  echo "setup: installing ${missing[*]}" >&2
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The MCP server's tests drive it with the MCP TypeScript SDK's client (a test-only
# dependency, locked in tests/mcp/package-lock.json), installed into tests/mcp/node_modules
# when it is missing or older than the lock.
mcp_tests="$(dirname "$0")/../tests/mcp"
if [ ! -f "$mcp_tests/node_modules/.package-lock.json" ] ||
   [ "$mcp_tests/package-lock.json" -nt "$mcp_tests/node_modules/.package-lock.json" ]; then
  echo "setup: installing the MCP tests' npm packages" >&2
  (cd "$mcp_tests" && npm ci --no-audit --no-fund --loglevel=error)
fi
