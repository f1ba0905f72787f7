#!/bin/sh
# brcast_constant.sh NM LIB OBJECT
# macBrcast is constant data, in place from load on: initialised (not
# .bss) in the library, and its unit has no dynamic initialiser (the
# _GLOBAL__sub_I_ function g++ and clang emit for one; a sanitizer's own
# start-up code is named otherwise).
nm=$1 lib=$2 obj=$3
type=$("$nm" -D --defined-only "$lib" | awk '$NF == "macBrcast" {print $(NF-1)}')
case $type in
  [RrDd]) ;;
  *) echo "macBrcast has symbol type '$type', not initialised data"; exit 1 ;;
esac
if "$nm" "$obj" | grep '_GLOBAL__sub_I_'; then
  echo "$obj has a dynamic initialiser"
  exit 1
fi
echo "macBrcast: type $type, no dynamic initialiser"
