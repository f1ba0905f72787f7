#!/bin/sh
# return_from_main.sh COMMAND...: what the program left pending reaches
# stdout and stderr when main returns, and its exit status stays.
out=$("$@" 2>/dev/null; echo "|$?")
err=$("$@" 2>&1 >/dev/null; echo "|")
fail=0
[ "$out" = "out global|3" ] || { echo "stdout: want 'out global|3', got '$out'"; fail=1; }
[ "$err" = "err local|" ] || { echo "stderr: want 'err local|', got '$err'"; fail=1; }
[ $fail = 0 ] && echo "return_from_main: all output written"
exit $fail
