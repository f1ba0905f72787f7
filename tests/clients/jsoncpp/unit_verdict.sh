#!/bin/sh
# unit_verdict.sh PROBE KNOWN HARNESS [EMULATOR...]: runs jsoncpp's unit
# tests, which all pass: the harness says "All N tests passed" and exits 0,
# N being the number of tests jsoncpp 1.9.5's test_lib_json defines. But
# where the C library's conversion of doubles is inexact (PROBE says so),
# exactly the tests KNOWN names (its lines without .json) fail, and no
# other: each compares a double's text that the C library gives.
want=119
probe=$1 known=$2 harness=$3
shift 3
fp=$("$@" "$probe") || { echo "the probe failed"; exit 1; }
out=$("$@" "$harness" 2>&1)
status=$?
if [ $status = 0 ] && echo "$out" | grep -qx "All $want tests passed"; then
  echo "$out" | tail -n 1
  exit 0
fi
echo "$out" | grep -v '^Testing ' | tail -n 60
failed=$(echo "$out" | sed -n 's/^\* Detail of \(.*\) test failure:$/\1/p' | sort)
echo "$failed" | sed 's/^/failed: /'
case $fp in
  exact) echo "the C library converts doubles exactly: every test must pass"; exit 1 ;;
esac
echo "C library: $fp"
expected=$(grep -v '\.json$' "$known" | sort)
n=$(echo "$expected" | wc -l | tr -d ' ')
if [ "$failed" = "$expected" ] &&
   echo "$out" | grep -qx "$((want - n))/$want tests passed ($n failure(s))"; then
  echo "exactly the tests of the C library's inexact double conversion failed"
  exit 0
fi
echo "failures other than those of the C library's double conversion ($known)"
exit 1
