#!/bin/sh
# headers.sh INCLUDE_DIR CXX PROCESSOR [CXXFLAGS [COMPAT_DIR]]: every public
# header (brisk/*.h), or with COMPAT_DIR every compatibility header under
# its standard name, compiles alone and twice, as C++11 and C++20, with CXX
# and CXXFLAGS (so that the compatibility headers' C wrappers meet the
# build's C library: glibc, musl or uClibc-ng) and with clang, without the
# GNU C++ library's headers.
inc=$1 cxx=$2 proc=$3 flags=${4-} compat=${5-}
clang=$(command -v clang++ || true)
[ -n "$clang" ] || { echo "clang++ not found (install clang)"; exit 1; }
ctarget=
case $proc in
  mipsel) ctarget="--target=mipsel-linux-gnu --sysroot=/usr/mipsel-linux-gnu" ;;
  mips) ctarget="--target=mips-linux-gnu --sysroot=/usr/mips-linux-gnu" ;;
esac
if [ -n "$compat" ]; then
  dir=$compat pattern='*' prefix=
else
  dir=$inc/brisk pattern='*.h' prefix=brisk/
fi
fail=0 count=0 headers=0
tmp=$(mktemp -d) || exit 1
trap 'rm -rf "$tmp"' EXIT
# shellcheck disable=SC2086 # the pattern is a glob
for h in "$dir"/$pattern; do
  [ -e "$h" ] || continue
  headers=$((headers + 1))
  name=$prefix$(basename "$h")
  printf '#include <%s>\n#include <%s>\nint main() { return 0; }\n' "$name" "$name" > "$tmp/t.cpp"
  for std in c++11 c++20; do
    for c in "$cxx $flags" "$clang $ctarget"; do
      # -nostdinc++ keeps the GNU C++ library's headers out of reach.
      # shellcheck disable=SC2086 # compiler and flags are lists
      if ! $c -std=$std -nostdinc++ -fno-exceptions -fno-rtti -Wall -Wextra -Werror \
          -fsyntax-only ${compat:+-I"$compat"} -I"$inc" "$tmp/t.cpp" 2> "$tmp/err"; then
        echo "FAIL <$name> $std $c"; cat "$tmp/err"; fail=1
      else
        count=$((count + 1))
        echo "ok   <$name> $std $(basename "${c%% *}")"
      fi
    done
  done
done
[ $headers -gt 0 ] || { echo "FAIL: no header in $dir"; exit 1; }
[ $fail = 0 ] && echo "ok   $count compiles of $headers headers"
exit $fail
