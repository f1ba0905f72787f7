#!/bin/sh
# copies.sh READELF PROGRAM SYMBOL...: PROGRAM is a fixed-address
# executable that holds its own copy of each SYMBOL (a copy relocation).
readelf=$1 prog=$2
shift 2
"$readelf" -hW "$prog" | grep -q 'Type:[[:space:]]*EXEC' || { echo "$prog: not a fixed-address executable"; exit 1; }
copied=$("$readelf" -rW "$prog" | awk '$3 ~ /_COPY$/ { sub(/@.*/, "", $5); print $5 }')
fail=0
for s in "$@"; do
  echo "$copied" | grep -qx "$s" || { echo "$s: no copy relocation in $prog"; fail=1; }
done
[ $fail = 0 ] && echo "copied into the program: $*"
exit $fail
