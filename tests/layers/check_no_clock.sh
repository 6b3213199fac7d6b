#!/bin/sh
# SPDX-License-Identifier: MIT
# The core reads no clock and no time zone of the host: no object of the libraries named
# calls the C library's clock, local-time or environment functions, or asks date/tz for the
# current zone or the clock for now. Every result of the core is then a function of its
# arguments alone, whatever TZ says.
#   check_no_clock.sh NM LIBRARY...
set -eu
nm=$1
shift
status=0
for library in "$@"; do
  found=$("$nm" -uC "$library" | sed -n 's/^ *U //p' | grep -E \
    '^(time|localtime|localtime_r|gmtime|gmtime_r|mktime|timegm|tzset|ctime|ctime_r|strftime|getenv|secure_getenv|clock_gettime|gettimeofday)(@.*)?$|current_zone|locate_zone|system_clock::now|steady_clock::now' |
    sort -u || true)
  if [ -n "$found" ]; then
    echo "FAIL: ${library##*/} calls:" $found >&2
    status=1
  fi
done
[ $status -eq 0 ] && echo "no clock or zone read in $# libraries"
exit $status
