#!/bin/sh
# standard_text.sh PROBE REFERENCE PROGRAM [EMULATOR...]: PROGRAM (through
# libbrisk) prints exactly what REFERENCE (the GNU C++ library, linked
# statically with glibc) prints. Both format floating point with their C
# library's snprintf, as the standard defines it; where PROBE says this
# preset's C library converts doubles inexactly (uClibc-ng), the floating
# point lines alone may differ, and every other line must still match.
probe=$1 ref=$2 prog=$3
shift 3
tmp=$(mktemp -d) || exit 1
trap 'rm -rf "$tmp"' EXIT
"$@" "$ref" > "$tmp/want" || { echo "FAIL: $ref exit status $?"; exit 1; }
"$@" "$prog" > "$tmp/have" || { echo "FAIL: $prog exit status $?"; exit 1; }
[ -s "$tmp/want" ] || { echo "FAIL: $ref printed nothing"; exit 1; }
lines=$(wc -l < "$tmp/want")
if cmp -s "$tmp/want" "$tmp/have"; then
  echo "ok   $lines lines, as $ref prints them"
  exit 0
fi
fp=$("$@" "$probe") || { echo "FAIL: the probe failed"; exit 1; }
diff "$tmp/want" "$tmp/have" > "$tmp/diff"
if [ "$fp" != exact ] && [ "$(wc -l < "$tmp/have")" = "$lines" ]; then
  other=$(grep '^[<>]' "$tmp/diff" | grep -Ev '^[<>] [0-9]+ (double|float) ')
  if [ -z "$other" ]; then
    echo "ok   $lines lines; $(grep -c '^<' "$tmp/diff") floating point lines differ as the C library's conversion does ($fp)"
    exit 0
  fi
fi
cat "$tmp/diff"
echo "FAIL: $prog differs from $ref (C library: $fp)"
exit 1
