#!/bin/sh
# brcast_constant.sh NM READELF LIB OBJECT
# macBrcast is constant data, in place from load on: initialised (not
# .bss) in the library, and its unit carries no initialiser to run.
nm=$1 readelf=$2 lib=$3 obj=$4
type=$("$nm" -D --defined-only "$lib" | awk '$NF == "macBrcast" {print $(NF-1)}')
case $type in
  [RrDd]) ;;
  *) echo "macBrcast has symbol type '$type', not initialised data"; exit 1 ;;
esac
if "$readelf" -S -W "$obj" | grep -E '\.(init_array|preinit_array|ctors)'; then
  echo "$obj has initialisation code"
  exit 1
fi
echo "macBrcast: type $type, no initialiser"
