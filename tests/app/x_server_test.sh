#!/bin/sh
# SPDX-License-Identifier: MIT
# Runs the chart window on a real X server (Xvfb): the program `yaoyuan` must map one
# 900 x 900 window titled 曜垣 and print nothing, and the window tests must pass on the
# xcb platform. Exit status 77 (skipped) when Xvfb or xwininfo is not installed.
# Usage: x_server_test.sh YAOYUAN TEST_APP
set -eu

for tool in Xvfb xwininfo; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "$tool is not installed: skipped"
    exit 77
  fi
done

# The server picks a free display itself and writes its number to the given descriptor, so
# runs at the same time (two checkouts, two builds) never share or fight over a display.
work=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null || true; wait "$xvfb" 2>/dev/null || true; rm -rf "$work"' EXIT
i=0
while [ ! -s "$work/display" ]; do
  if ! kill -0 "$xvfb" 2>/dev/null || [ $i -ge 300 ]; then
    echo "Xvfb did not start:"
    cat "$work/xvfb.log"
    exit 1
  fi
  sleep 0.1
  i=$((i + 1))
done
DISPLAY=:$(head -n 1 "$work/display")
export DISPLAY
unset XAUTHORITY

yaoyuan=$1
test_app=$2
unset QT_QPA_PLATFORM
out=$work/out

"$yaoyuan" >"$out" 2>&1 &
pid=$!
found=""
i=0
while [ $i -lt 150 ]; do
  found=$(xwininfo -root -tree | grep '"曜垣"' || true)
  [ -n "$found" ] && break
  sleep 0.2
  i=$((i + 1))
done
kill "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true

if [ -z "$found" ]; then
  echo "no window titled 曜垣 appeared"
  cat "$out"
  exit 1
fi
echo "window: $found"
case "$found" in
  *" 900x900+"*) ;;
  *) echo "the window is not 900 x 900"; exit 1 ;;
esac
if grep -q years "$out"; then
  echo "the starting year printed a diagnostic:"
  cat "$out"
  exit 1
fi

QT_QPA_PLATFORM=xcb "$test_app" --gtest_filter='FreshWindow.*:Picture.*:OnScreen.*:Refresh.Ok*'
