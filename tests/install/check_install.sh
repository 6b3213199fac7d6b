#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the programs (the install component `yaoyuan`; the library for other programs is
# the component `dev`, checked by check_library.sh) into a temporary prefix and checks that
# what a desktop needs is there: the programs in bin/, the menu entry and the icon in their
# freedesktop places, all usable.
set -uo pipefail
cmake=$1 build=$2 source=$3 bindir=$4 datadir=$5 version=$6 with_window=$7

prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
status=0
fail() {
  echo "FAIL: $*" >&2
  status=1
}

unset DESTDIR
if ! "$cmake" --install "$build" --prefix "$prefix" --component yaoyuan \
  >"$prefix/.install.log" 2>&1; then
  cat "$prefix/.install.log" >&2
  fail "cmake --install $build --prefix $prefix --component yaoyuan failed"
  exit 1
fi

bin=$prefix/$bindir
entry=$prefix/$datadir/applications/yaoyuan.desktop
icon=$prefix/$datadir/icons/hicolor/scalable/apps/yaoyuan.svg

# The command-line tool runs from where it was installed and knows its version.
cli=$bin/yaoyuan-cli
if [ ! -x "$cli" ]; then
  fail "$cli is not installed"
else
  out=$("$cli" --version 2>&1)
  rc=$?
  [ $rc -eq 0 ] || fail "installed yaoyuan-cli --version exits $rc: $out"
  [[ $out == *"$version"* ]] || fail "installed yaoyuan-cli --version prints '$out', not version $version"
  # A named zone through the installed time-zone module: New York kept UTC-4 (EDT) in May 1990,
  # so 23:00 on its clocks is 22:00 of its standard time, UTC-5.
  named=$("$cli" pillars 1990 5 17 23 --tz America/New_York 2>&1)
  rc=$?
  [ $rc -eq 0 ] || fail "installed yaoyuan-cli --tz America/New_York exits $rc: $named"
  offset=$("$cli" pillars 1990 5 17 22 --tz -05:00 2>&1)
  [ "$named" = "$offset" ] || fail "installed yaoyuan-cli gives '$named' at 23:00 in New York, '$offset' at 22:00 UTC-5"
fi

# bin/ holds the programs and nothing else (no test or benchmark programs).
for f in "$bin"/*; do
  case ${f##*/} in
    yaoyuan | yaoyuan-cli) ;;
    *) fail "unexpected file installed in bin/: ${f##*/}" ;;
  esac
done
[ ! -e "$prefix/include" ] || fail "headers are installed in $prefix/include"
if find "$prefix" -name '*.a' | grep -q .; then fail "static libraries are installed"; fi

# An installed program must not look for libraries in the build folder.
if command -v readelf >/dev/null; then
  for f in "$bin"/*; do
    if readelf -d "$f" 2>/dev/null | grep -E 'R(UN)?PATH' | grep -qF "$build"; then
      fail "${f##*/} keeps a run path into the build folder $build"
    fi
  done
fi

if [ "$with_window" = 1 ]; then
  [ -x "$bin/yaoyuan" ] || fail "$bin/yaoyuan (the chart window) is not installed"
  [ -f "$entry" ] || fail "the menu entry $entry is not installed"
  [ -f "$icon" ] || fail "the icon $icon is not installed"
else
  # Without the window there is nothing for a menu entry to start.
  [ ! -e "$bin/yaoyuan" ] || fail "bin/yaoyuan is installed although the window is not built"
  [ ! -e "$entry" ] || fail "a menu entry is installed although the window is not built"
  entry=$source/desktop/yaoyuan.desktop
  icon=$source/desktop/yaoyuan.svg
fi

if [ -f "$entry" ]; then
  # The entry starts the installed window and names the installed icon.
  field() { sed -n "s/^$1=//p" "$entry"; }
  [ "$(field Name)" = "曜垣" ] || fail "menu entry Name is '$(field Name)', not 曜垣"
  [ -n "$(field Comment)" ] || fail "menu entry has no Comment"
  [ -n "$(field 'Comment\[zh_CN\]')" ] || fail "menu entry has no Comment[zh_CN]"
  exec_prog=$(field Exec | cut -d' ' -f1)
  [ "$exec_prog" = yaoyuan ] || fail "menu entry starts '$exec_prog', not yaoyuan"
  [ "$(field Icon)" = "$(basename "$icon" .svg)" ] || fail "menu entry Icon is '$(field Icon)', not the icon file's name"
  if command -v desktop-file-validate >/dev/null; then
    if ! report=$(desktop-file-validate "$entry" 2>&1); then
      fail "desktop-file-validate rejects $entry: $report"
    elif [ -n "$report" ]; then
      echo "desktop-file-validate: $report"
    fi
  else
    echo "desktop-file-validate not available: menu entry not validated"
  fi
fi

if [ -f "$icon" ]; then
  if command -v xmllint >/dev/null; then
    xmllint --noout "$icon" || fail "the icon $icon is not well-formed XML"
  else
    echo "xmllint not available: icon not checked"
  fi
fi

exit $status
