#!/bin/sh
# same_run.sh INPUT PROGRAM FIXED [EMULATOR...]: FIXED, the same source as
# PROGRAM built as a fixed-address executable, prints exactly what PROGRAM
# prints for INPUT, and something.
input=$1 prog=$2 fixed=$3
shift 3
tmp=$(mktemp -d) || exit 1
trap 'rm -rf "$tmp"' EXIT
"$@" "$prog" < "$input" > "$tmp/want" || { echo "FAIL: $prog exit status $?"; exit 1; }
"$@" "$fixed" < "$input" > "$tmp/have" || { echo "FAIL: $fixed exit status $?"; exit 1; }
[ -s "$tmp/want" ] || { echo "FAIL: $prog printed nothing"; exit 1; }
if ! cmp -s "$tmp/want" "$tmp/have"; then
  diff "$tmp/want" "$tmp/have"
  echo "FAIL: $fixed differs from $prog"
  exit 1
fi
echo "ok   $(wc -l < "$tmp/have") lines, as the position-independent build prints them"
