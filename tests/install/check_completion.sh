#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The bash completion of yaoyuan-cli, run as bash runs it: it offers the subcommands and the
# options the tool's own help lists, the words an option takes and file names where a file is
# wanted. The zsh script is checked for the same names, and parsed by zsh when zsh is here.
set -uo pipefail
cli=$1 bash_script=$2 zsh_script=$3

status=0
fail() {
  echo "FAIL: $*" >&2
  status=1
}
[ -s "$bash_script" ] || { echo "FAIL: $bash_script is missing or empty" >&2; exit 1; }
[ -s "$zsh_script" ] || { echo "FAIL: $zsh_script is missing or empty" >&2; exit 1; }

# What bash offers for a command line whose last word is being typed (an empty last word
# completes a new word).
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
touch "$work/chart.png" "$work/charts.txt"
offers() {
  (
    cd "$work" || exit 1
    # shellcheck disable=SC1090
    source "$bash_script"
    COMP_WORDS=("$@")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMPREPLY=()
    _yaoyuan_cli
    if [ ${#COMPREPLY[@]} -gt 0 ]; then printf '%s\n' "${COMPREPLY[@]}" | sort | tr '\n' ' '; fi
  )
}
expect() {
  local want=$1
  shift
  local got
  got=$(offers "$@")
  [ "$got" = "$want" ] || fail "completing '$*|': want '$want', got '$got'"
}

# The subcommands and options as the tool's help lists them.
help_names() {
  "$cli" "$@" --help | awk '/^Subcommands:/ {s = 1; next} s && /^  [a-z]/ {print $1}'
}
help_options() {
  "$cli" "$@" --help | grep -oE '(^|[ ,])--?[a-z][a-z-]*' | sed 's/^[ ,]//' | sort -u
}
commands=$(help_names | sort | tr '\n' ' ')
[ -n "$commands" ] || fail "yaoyuan-cli --help lists no subcommands"
expect "$commands" yaoyuan-cli ""
for command in $commands; do
  options=$(help_options "$command" | tr '\n' ' ')
  expect "$options" yaoyuan-cli "$command" -
  # A subcommand named further along the line counts as well.
  expect "$options" yaoyuan-cli --script hant "$command" -
  for option in $(help_options "$command"); do
    grep -qF -- "$option" "$zsh_script" || fail "the zsh completion lacks $command $option"
  done
  grep -qF "'$command:" "$zsh_script" || fail "the zsh completion lacks the subcommand $command"
done
expect "$(help_options | tr '\n' ' ')" yaoyuan-cli -

# Prefixes, option values and file names.
expect "chart " yaoyuan-cli ch
expect "--json " yaoyuan-cli chart --js
expect "classic published " yaoyuan-cli chart --calendar ""
expect "hans hant " yaoyuan-cli terms 2024 --script ""
expect "hans hant " yaoyuan-cli chart --script han
expect "chart.png charts.txt " yaoyuan-cli chart 2020 5 23 13 --png ""
expect "charts.txt " yaoyuan-cli chart --batch charts
expect "" yaoyuan-cli chart --scale ""
expect "" yaoyuan-cli chart 2020 ""

if command -v zsh >/dev/null; then
  zsh -n "$zsh_script" || fail "zsh cannot parse $zsh_script"
else
  echo "zsh not available: the zsh completion is not parsed"
fi
exit $status
