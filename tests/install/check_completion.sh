#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The bash completion of yaoyuan-cli, run as bash runs it: it offers the subcommands (and the
# book's) and the options the tool's own help lists, the words an option or a positional takes
# (男 and 女 for the sex, the zone names of the tz database for --tz) and file names where a
# file is wanted. The zsh script is checked for the same names, and parsed by zsh when zsh is
# here.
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
work=$(mktemp -d) zones=$(mktemp -d)
trap 'rm -rf "$work" "$zones"' EXIT
touch "$work/chart.png" "$work/charts.txt"
# A tz database of a few zones, with what the system's folder holds besides zones.
mkdir -p "$zones/Asia" "$zones/America" "$zones/posix/Asia" "$zones/right/Asia"
touch "$zones/Asia/Shanghai" "$zones/Asia/Urumqi" "$zones/America/New_York" \
  "$zones/posix/Asia/Shanghai" "$zones/right/Asia/Tokyo" "$zones/zone.tab" "$zones/tzdata.zi" \
  "$zones/posixrules" "$zones/Factory"
ln -s Asia/Shanghai "$zones/PRC"
ln -s Asia/Shanghai "$zones/localtime"
offers() {
  (
    cd "$work" || exit 1
    export LC_ALL=C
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
# The book's subcommands, each offering every option its help lists.
book_commands=$(help_names book | sort | tr '\n' ' ')
[ "$book_commands" = "add check edit export import list rm show " ] ||
  fail "yaoyuan-cli book --help lists '$book_commands'"
expect "$book_commands" yaoyuan-cli book ""
expect "$book_commands" yaoyuan-cli book --book charts.txt ""
expect "$book_commands" yaoyuan-cli --script hant book ""
for command in $book_commands; do
  offered=" $(offers yaoyuan-cli book "$command" -)"
  for option in $(help_options book "$command"); do
    [[ $offered == *" $option "* ]] || fail "completing 'book $command -|' lacks $option"
  done
  for option in $(help_options book "$command"); do
    grep -qF -- "$option" "$zsh_script" || fail "the zsh completion lacks book $command $option"
  done
  grep -qF "'$command:" "$zsh_script" || fail "the zsh completion lacks book $command"
done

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

# Subcommands of subcommands, and the options a subcommand passes on to the book.
expect "add " yaoyuan-cli book a
expect "edit export " yaoyuan-cli book --read-only e
expect "--book " yaoyuan-cli book add --bo
expect "--tag --tz " yaoyuan-cli book add --t
expect "--book " yaoyuan-cli book list --bo
expect "" yaoyuan-cli book show 1 --bo  # show's options are the chart's, not the book's
expect "csv json " yaoyuan-cli book export --format ""
expect "chart.png charts.txt " yaoyuan-cli book import ""
expect "charts.txt " yaoyuan-cli book --book charts

# The sex, wherever it stands: after the moment, after options and their values.
expect "女 男 " yaoyuan-cli chart 2020 5 23 13 ""
expect "女 男 " yaoyuan-cli chart --lunar 2020 4 1 --leap 13 ""
expect "女 男 " yaoyuan-cli chart 2020 5 23 13:05 --tz Asia/Shanghai --zi next-day ""
expect "女 男 " yaoyuan-cli limits --from 2024 1990 2 5 10 ""
expect "女 男 " yaoyuan-cli book add 李白 701 2 8 12 ""
expect "女 男 " yaoyuan-cli book edit 3 --date 2020 5 1 --sex ""
expect "" yaoyuan-cli chart 2020 5 23 ""
expect "" yaoyuan-cli book edit 3 --date 2020 5 ""
expect "" yaoyuan-cli book add 李白 701 2 8 ""
expect "next-day same-day " yaoyuan-cli pillars 2020 5 23 23 --zi ""

# Zone names: the tz database's zones and links, not its other files.
TZDIR=$zones expect "America/New_York Asia/Shanghai Asia/Urumqi PRC " yaoyuan-cli chart --tz ""
TZDIR=$zones expect "Asia/Shanghai Asia/Urumqi " yaoyuan-cli chart --tz Asia/
TZDIR=$zones expect "PRC " yaoyuan-cli book add --tz P
TZDIR=$zones expect "Asia/Shanghai " yaoyuan-cli solartime 1990 7 1 12:00 --tz Asia/S
if [ -f /usr/share/zoneinfo/Asia/Urumqi ]; then
  expect "Asia/Urumqi " yaoyuan-cli pillars 1990 7 1 12 --tz Asia/Urum
fi

if command -v zsh >/dev/null; then
  zsh -n "$zsh_script" || fail "zsh cannot parse $zsh_script"
else
  echo "zsh not available: the zsh completion is not parsed"
fi
exit $status
