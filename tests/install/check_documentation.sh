#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the build into a temporary prefix and checks what documents the programs: the
# licence and changelog, the manual pages (well-formed, naming every subcommand), the shell
# completion (run as bash runs it), the JSON Schemas (real outputs validated against the
# installed folder) and the AppStream metainfo (appstreamcli validate).
set -uo pipefail
cmake=$1 build=$2 source=$3 datadir=$4 mandir=$5 docdir=$6 zsh_dir=$7 appstream_id=$8
with_window=$9 python=${10:-}
here=$(cd "$(dirname "$0")" && pwd)

prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
status=0
fail() {
  echo "FAIL: $*" >&2
  status=1
}
unset DESTDIR
if ! "$cmake" --install "$build" --prefix "$prefix" >"$prefix/.install.log" 2>&1; then
  cat "$prefix/.install.log" >&2
  echo "FAIL: cmake --install $build --prefix $prefix failed" >&2
  exit 1
fi
cli=$prefix/bin/yaoyuan-cli

# The licence, as the source has it, and the changelog in Debian's form.
copyright=$prefix/$docdir/copyright
if [ -f "$copyright" ]; then
  # The copyright file carries the MIT text of LICENSE, indented, blank lines as " .".
  licence=$(sed -n '5,$p' "$source/LICENSE" | sed 's/^$/./; s/^/ /')
  grep -qF -- "$(head -n 3 <<<"$licence")" "$copyright" || fail "$copyright lacks the licence text"
  [ "$(tail -n "$(wc -l <<<"$licence")" "$copyright")" = "$licence" ] ||
    fail "the licence in $copyright differs from LICENSE"
  grep -q '^License: MIT$' "$copyright" || fail "$copyright names no MIT licence"
else
  fail "$copyright is not installed"
fi
changelog=$prefix/$docdir/changelog.gz
if [ -f "$changelog" ]; then
  first=$(zcat "$changelog" | head -n 1)
  version=$("$cli" --version | awk '{print $NF}')
  [[ $first == "yaoyuan ($version) "*"; urgency="* ]] ||
    fail "the changelog begins '$first', not an entry of version $version"
  zcat "$changelog" | grep -qE '^ -- .+ <[^>]+@[^>]+>  [A-Z][a-z]{2}, [0-9]{2} ' ||
    fail "the changelog's entry has no maintainer line"
else
  fail "$changelog is not installed"
fi

# Manual pages: groff reads them without a warning; the tool's page names every subcommand.
pages=(yaoyuan-cli)
if [ "$with_window" = 1 ]; then pages+=(yaoyuan); fi
for page in "${pages[@]}"; do
  file=$prefix/$mandir/man1/$page.1.gz
  if [ ! -f "$file" ]; then
    fail "$file is not installed"
    continue
  fi
  if command -v groff >/dev/null; then
    warnings=$(zcat "$file" | LC_ALL=C.UTF-8 groff -k -man -Tutf8 -ww -z 2>&1)
    [ -z "$warnings" ] || fail "groff warns about $page(1): $warnings"
  fi
  # (grep reads from a variable: one that stops at its first match would make zcat fail.)
  source_text=$(zcat "$file")
  grep -q '^\.TH ' <<<"$source_text" || fail "$page(1) has no title line"
  # Read in an 80-column terminal, no line is wider (a CJK character takes two columns).
  text=$(LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$file" 2>/dev/null) ||
    text=$(zcat "$file" | LC_ALL=C.UTF-8 groff -k -man -Tutf8 -rLL=80n -P-cbou 2>/dev/null)
  # (wc -L counts the columns a terminal gives each character.)
  if [ "$(LC_ALL=C.UTF-8 wc -L <<<"$text")" -gt 80 ]; then
    while IFS= read -r line; do
      [ "$(LC_ALL=C.UTF-8 wc -L <<<"$line")" -le 80 ] || fail "$page(1) has a line over 80 columns: $line"
    done <<<"$text"
  fi
  # Every file it names is installed: a path below the prefix (share/yaoyuan/schema/, or
  # /usr/share/... as the Debian package has it) is in this install; one of the source tree
  # (docs/..., src/...) never is.
  for path in $(grep -oE '(^|[ (])(/[A-Za-z0-9_.+-]+)+/?|(^|[ (])(docs|src|tests|share|lib|bin)/[A-Za-z0-9_./+-]*' \
    <<<"$text" | sed 's/^[ (]//; s/[.,;)]*$//' | sort -u); do
    relative=${path#/usr/local/}
    relative=${relative#/usr/}
    if [[ $relative == /* ]]; then
      [ -e "$relative" ] || fail "$page(1) names $path, which is not on this system"
    elif [[ $relative == docs/* || $relative == src/* || $relative == tests/* ]]; then
      fail "$page(1) names $path of the source tree, which is not installed"
    else
      [ -e "$prefix/$relative" ] || fail "$page(1) names $path, which is not installed"
    fi
  done
done
if [ -f "$prefix/$mandir/man1/yaoyuan-cli.1.gz" ]; then
  page=$(zcat "$prefix/$mandir/man1/yaoyuan-cli.1.gz")
  for command in $("$cli" --help | awk '/^Subcommands:/ {s = 1; next} s && /^  [a-z]/ {print $1}'); do
    grep -q "^\.SS $command$" <<<"$page" || fail "yaoyuan-cli(1) has no section for $command"
  done
  # The book's subcommands have sections of their own, naming each of their options.
  for command in $("$cli" book --help | awk '/^Subcommands:/ {s = 1; next} s && /^  [a-z]/ {print $1}'); do
    section=$(awk -v title=".SS \"book $command\"" '$0 == title {s = 1; next} /^\.S[SH]/ {s = 0} s' \
      <<<"$page" | sed 's/\\-/-/g')
    if [ -z "$section" ]; then
      fail "yaoyuan-cli(1) has no section for book $command"
      continue
    fi
    for option in $("$cli" book "$command" --help | grep -oE '(^|[ ,])--[a-z][a-z-]*' | sed 's/^[ ,]//' | sort -u); do
      grep -qF -- "$option" <<<"$section" || fail "yaoyuan-cli(1) book $command lacks $option"
    done
  done
  # The exit statuses, each with its meaning, in a section of their own (the help's footer
  # states them too, in every subcommand's section).
  statuses=$(printf '%s\n' "$page" |
    awk '/^\.SH "?EXIT STATUS"?$/ {s = 1; next} /^\.SH/ {s = 0} s && /^\.B [0-9]$/ {printf "%s", $2}')
  [ "$statuses" = 012 ] || fail "yaoyuan-cli(1) states exit statuses '$statuses', not 0, 1 and 2"
  grep -q "^Output or system failure" <<<"$page" ||
    fail "yaoyuan-cli(1) does not say what exit status 1 means"
fi

# Completion, installed where bash-completion and zsh look.
bash "$here/check_completion.sh" "$cli" "$prefix/$datadir/bash-completion/completions/yaoyuan-cli" \
  "$prefix/$zsh_dir/_yaoyuan-cli" || status=1

# The JSON Schemas, resolving their references from the folder they are installed in.
schemas=$prefix/$datadir/yaoyuan/schema
for f in "$source"/docs/schema/*.json; do
  cmp -s "$f" "$schemas/${f##*/}" || fail "${f##*/} is not installed in $schemas"
done
if [ -n "$python" ]; then
  "$python" "$here/check_schemas.py" "$cli" "$schemas"
  rc=$?
  [ $rc -eq 0 ] || [ $rc -eq 77 ] || fail "outputs do not validate against $schemas"
fi

# AppStream metainfo, with the window.
metainfo=$prefix/$datadir/metainfo/$appstream_id.metainfo.xml
if [ "$with_window" = 1 ]; then
  if [ ! -f "$metainfo" ]; then
    fail "$metainfo is not installed"
  elif command -v appstreamcli >/dev/null; then
    appstreamcli validate --no-net --pedantic "$metainfo" || fail "appstreamcli rejects $metainfo"
    grep -qF "<launchable type=\"desktop-id\">yaoyuan.desktop</launchable>" "$metainfo" ||
      fail "$metainfo does not launch the installed menu entry"
    [ -f "$prefix/$datadir/applications/yaoyuan.desktop" ] ||
      fail "the menu entry $metainfo names is not installed"
  else
    echo "appstreamcli not available: the metainfo is not validated"
  fi
else
  [ ! -e "$metainfo" ] || fail "metainfo is installed although the window is not built"
fi
exit $status
