#!/bin/sh
# same_output.sh [--status N] INPUT REFERENCE PROGRAM [EMULATOR...]: PROGRAM
# prints exactly what REFERENCE prints for INPUT and ends with status N (0).
# REFERENCE is the same source built another way (with the GNU C++ library,
# or as a position-independent executable), which must end with N too, or a
# file *.out that holds the output wanted; it prints something.
status=0
[ "$1" = --status ] && { status=$2; shift 2; }
input=$1 ref=$2 prog=$3
shift 3
tmp=$(mktemp -d) || exit 1
trap 'rm -rf "$tmp"' EXIT
# run P OUT [EMULATOR...]: P's output for INPUT to OUT, and its status.
run() {
  p=$1 out=$2
  shift 2
  "$@" "$p" < "$input" > "$out"
  s=$?
  [ "$s" = "$status" ] || { echo "FAIL: $p exit status $s, not $status"; exit 1; }
}
case $ref in
  *.out) cp "$ref" "$tmp/want" || exit 1 ;;
  *) run "$ref" "$tmp/want" "$@" ;;
esac
run "$prog" "$tmp/have" "$@"
[ -s "$tmp/want" ] || { echo "FAIL: $ref printed nothing"; exit 1; }
if ! cmp -s "$tmp/want" "$tmp/have"; then
  diff "$tmp/want" "$tmp/have"
  echo "FAIL: $prog differs from $ref"
  exit 1
fi
echo "ok   $(wc -l < "$tmp/have") lines, as $ref prints them"
