#!/bin/sh
# headers.sh INCLUDE_DIR CXX PROCESSOR: compile every public header alone.
inc=$1 cxx=$2 proc=$3
clang=$(command -v clang++ || true)
[ -n "$clang" ] || { echo "clang++ not found (install clang)"; exit 1; }
ctarget=
case $proc in
  mipsel) ctarget="--target=mipsel-linux-gnu --sysroot=/usr/mipsel-linux-gnu" ;;
  mips) ctarget="--target=mips-linux-gnu --sysroot=/usr/mips-linux-gnu" ;;
esac
fail=0
tmp=$(mktemp -d) || exit 1
trap 'rm -rf "$tmp"' EXIT
for h in "$inc"/brisk/*.h; do
  name=brisk/$(basename "$h")
  printf '#include <%s>\n#include <%s>\nint main() { return 0; }\n' "$name" "$name" > "$tmp/t.cpp"
  for std in c++11 c++20; do
    for c in "$cxx" "$clang $ctarget"; do
      # -nostdinc++ keeps the GNU C++ library's headers out of reach.
      if ! $c -std=$std -nostdinc++ -fno-exceptions -fno-rtti -Wall -Wextra -Werror \
          -fsyntax-only -I"$inc" "$tmp/t.cpp" 2> "$tmp/err"; then
        echo "FAIL $name $std $c"; cat "$tmp/err"; fail=1
      else
        echo "ok   $name $std $(basename ${c%% *})"
      fi
    done
  done
done
exit $fail
