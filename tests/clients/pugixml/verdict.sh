#!/bin/sh
# verdict.sh PROBE HARNESS KNOWN [EMULATOR...]: runs pugixml's harness. All
# of its tests must pass, but where the C library's conversion of doubles is
# inexact (PROBE says so) exactly the tests of KNOWN fail, and no other:
# each of them compares a double's text or value that the C library gives.
probe=$1 harness=$2 known=$3
shift 3
fp=$("$@" "$probe") || { echo "the probe failed"; exit 1; }
out=$("$@" "$harness" 2>&1)
echo "$out" | tail -n 1
case $out in *"Success: 846 tests passed"*) exit 0 ;; esac
failed=$(echo "$out" | sed -n 's/^Test \([A-Za-z0-9_]*\) failed.*/\1/p' | sort)
echo "$failed" | sed 's/^/failed: /'
case $fp in
  exact) echo "the C library converts doubles exactly: every test must pass"; exit 1 ;;
esac
echo "C library: $fp"
if [ "$failed" = "$(sort "$known")" ] &&
   echo "$out" | grep -q "FAILURE: $(wc -l < "$known" | tr -d ' ') out of 846 tests failed"; then
  echo "exactly the tests of the C library's inexact double conversion failed"
  exit 0
fi
echo "failures other than those of the C library's double conversion ($known)"
exit 1
