#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the Debian package with CPack into a temporary folder and runs lintian on it: no
# error and no warning may remain (the package has no lintian overrides; one would need a
# written reason beside it).
set -uo pipefail
cpack=$1 build=$2

for tool in lintian dpkg-deb; do
  if ! command -v $tool >/dev/null; then
    echo "$tool not available: the Debian package is not checked by lintian"
    exit 77
  fi
done

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
if ! "$cpack" --config "$build/CPackConfig.cmake" -G DEB -B "$out" >"$out/cpack.log" 2>&1; then
  cat "$out/cpack.log" >&2
  echo "FAIL: cpack -G DEB failed" >&2
  exit 1
fi
debs=("$out"/*.deb)
[ -f "${debs[0]}" ] || { echo "FAIL: cpack made no package" >&2; exit 1; }

# Errors and warnings fail; the informational tags are shown.
if ! lintian --allow-root --fail-on error,warning --info "${debs[@]}"; then
  echo "FAIL: lintian finds errors or warnings in ${debs[*]##*/}" >&2
  exit 1
fi
echo "lintian: ${debs[*]##*/} clean"
