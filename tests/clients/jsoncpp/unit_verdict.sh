#!/bin/sh
# unit_verdict.sh HARNESS [EMULATOR...]: runs jsoncpp's unit tests, which
# all pass: the harness says "All N tests passed" and exits 0, N being the
# number of tests jsoncpp 1.9.5's test_lib_json defines.
want=119
harness=$1
shift
out=$("$@" "$harness" 2>&1)
status=$?
echo "$out" | tail -n 1
[ $status = 0 ] && echo "$out" | grep -qx "All $want tests passed" && exit 0
echo "$out" | grep -v '^Testing ' | tail -n 60
echo "jsoncpp's unit tests: exit status $status, want all $want passed"
exit 1
