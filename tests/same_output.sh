#!/bin/sh
# same_output.sh INPUT REFERENCE PROGRAM [EMULATOR...]: PROGRAM prints
# exactly what REFERENCE, the same source built another way (with the GNU
# C++ library, or as a position-independent executable), prints for INPUT;
# and REFERENCE prints something.
input=$1 ref=$2 prog=$3
shift 3
tmp=$(mktemp -d) || exit 1
trap 'rm -rf "$tmp"' EXIT
"$@" "$ref" < "$input" > "$tmp/want" || { echo "FAIL: $ref exit status $?"; exit 1; }
"$@" "$prog" < "$input" > "$tmp/have" || { echo "FAIL: $prog exit status $?"; exit 1; }
[ -s "$tmp/want" ] || { echo "FAIL: $ref printed nothing"; exit 1; }
if ! cmp -s "$tmp/want" "$tmp/have"; then
  diff "$tmp/want" "$tmp/have"
  echo "FAIL: $prog differs from $ref"
  exit 1
fi
echo "ok   $(wc -l < "$tmp/have") lines, as $ref prints them"
