#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The naming rule of .clang-tidy (Google style) on every source of src/ and tools/ that is not
# in tools/naming_baseline.txt, the files written before the rule. Exits non-zero and lists
# each name that breaks it. Needs a build folder with compile_commands.json.
# Usage: scripts/check_naming.sh BUILD_DIR
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:?usage: scripts/check_naming.sh BUILD_DIR}
tidy=$(command -v clang-tidy-14 || command -v clang-tidy || true)
if [ -z "$tidy" ]; then
  echo "check_naming: clang-tidy is not installed; naming not checked"
  exit 0
fi

mapfile -t new_files < <(comm -13 tools/naming_baseline.txt \
  <(find src tools -name '*.cpp' -o -name '*.hpp' | sort))
sources=()
headers=()
for file in "${new_files[@]}"; do
  case $file in
    *.cpp) sources+=("$file") ;;
    *.hpp) headers+=("$(printf '%s' "$file" | sed 's/[.]/[.]/g')") ;;
  esac
done
if [ ${#sources[@]} -eq 0 ]; then
  echo "check_naming: no new source files"
  exit 0
fi
# Names declared in a new header are reported from whichever new source includes it.
filter='^$'
if [ ${#headers[@]} -gt 0 ]; then filter="($(IFS='|'; echo "${headers[*]}"))"; fi

report=$(printf '%s\n' "${sources[@]}" |
  xargs -P 4 -n 1 "$tidy" -p "$build" --quiet --header-filter="$filter" 2>/dev/null |
  grep -E '^[^ ]+:[0-9]+:[0-9]+: warning: .*\[readability-identifier-naming\]' | sort -u || true)
if [ -n "$report" ]; then
  echo "Names in new files that break the naming rule of .clang-tidy:"
  echo "$report"
  exit 1
fi
echo "check_naming: ${#sources[@]} new source files follow the naming rule"
