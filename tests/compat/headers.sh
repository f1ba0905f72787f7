#!/bin/sh
# headers.sh COMPAT_DIR INCLUDE_DIR CXX PROCESSOR [CXXFLAGS]: every
# compatibility header compiles alone and twice, as C++11 and C++20, with
# the build's compiler and flags (so the C wrappers meet that build's C
# library: glibc, musl or uClibc-ng) and with clang, without the GNU C++
# library's headers.
compat=$1 inc=$2 cxx=$3 proc=$4 flags=${5-}
clang=$(command -v clang++ || true)
[ -n "$clang" ] || { echo "clang++ not found (install clang)"; exit 1; }
ctarget=
case $proc in
  mipsel) ctarget="--target=mipsel-linux-gnu --sysroot=/usr/mipsel-linux-gnu" ;;
  mips) ctarget="--target=mips-linux-gnu --sysroot=/usr/mips-linux-gnu" ;;
esac
fail=0 count=0
tmp=$(mktemp -d) || exit 1
trap 'rm -rf "$tmp"' EXIT
for h in "$compat"/*; do
  name=$(basename "$h")
  printf '#include <%s>\n#include <%s>\nint main() { return 0; }\n' "$name" "$name" > "$tmp/t.cpp"
  for std in c++11 c++20; do
    for c in "$cxx $flags" "$clang $ctarget"; do
      # shellcheck disable=SC2086 # compiler and flags are lists
      if ! $c -std=$std -nostdinc++ -fno-exceptions -fno-rtti -Wall -Wextra -Werror \
          -fsyntax-only -I"$compat" -I"$inc" "$tmp/t.cpp" 2> "$tmp/err"; then
        echo "FAIL <$name> $std $c"; cat "$tmp/err"; fail=1
      else
        count=$((count + 1))
      fi
    done
  done
done
[ $count -gt 0 ] || { echo "no header in $compat"; exit 1; }
[ $fail = 0 ] && echo "ok   $count compiles of $(ls "$compat" | wc -l) headers"
exit $fail
