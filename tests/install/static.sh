#!/bin/sh
# static.sh SRC GENERATOR TOOLCHAIN READELF CC CXX CXXFLAGS SIZE_CODE [EMULATOR...]
# Builds libbrisk.a as a static image does (BUILD_SHARED_LIBS=OFF), checks
# what the archive exports, installs it by components, and links programs
# with -static against it: the install test's consumer with find_package
# and with pkg-config --static, a program that uses cout alone and the test
# programs of static/ (threads among them). Each must be a static
# executable and run. On uClibc-ng (BRISK_BOARD_ROOT), also into a board's
# image (board.sh).
set -u
src=$1 gen=$2 toolchain=$3 readelf=${4:-readelf} cc=$5 cxx=$6 cxxflags=$7 size_code=$8
shift 8 # what is left runs a target program (qemu-user), or nothing
here=$(cd "$(dirname "$0")" && pwd)
unset DESTDIR PKG_CONFIG_PATH PKG_CONFIG_SYSROOT_DIR
tmp=$(mktemp -d) || exit 1
trap 'rm -rf "$tmp"' EXIT
build=$tmp/build prefix=$tmp/prefix
. "$here/common.sh"

# No NEEDED entry and no program interpreter.
check_static() { # check_static WHAT EXE
  [ -z "$(needed "$2")" ] || fail "$1: needs $(needed "$2")"
  if "$readelf" -l "$2" | grep -q 'program interpreter'; then fail "$1: has a program interpreter"; fi
}

# 1. The archive alone.
quiet configure "$src" "$build" -DBUILD_SHARED_LIBS=OFF -DBUILD_TESTING=OFF \
  -DCMAKE_BUILD_TYPE=MinSizeRel -DCMAKE_INSTALL_PREFIX="$prefix"
quiet cmake --build "$build" -j 4
built=$(cd "$build" && find . -name CMakeFiles -prune -o -name 'libbrisk*' -print)
[ "$built" = ./libbrisk.a ] || fail "BUILD_SHARED_LIBS=OFF built: $built"
nm=$(sed -n 's/^CMAKE_NM:FILEPATH=//p' "$build/CMakeCache.txt")
sh "$src/tests/exports/check.sh" "$nm" "$readelf" "$build/libbrisk.a" "$size_code" \
  "$src/tests/exports" > "$tmp/log" || { cat "$tmp/log"; fail "libbrisk.a exports"; }
echo "ok   libbrisk.a exports: $(tail -n 1 "$tmp/log")"
# What a program may replace is weak in the archive, so that the program's
# own definition takes its place without a clash.
sed -n 's/^[[:space:]]*\([A-Za-z_][A-Za-z0-9_]*\);$/\1/p' "$src/cmake/interposable.list" > "$tmp/replaceable"
"$readelf" -sW "$build/libbrisk.a" | awk 'FNR == NR {want[$1] = 1; next}
  $1 ~ /^[0-9]+:$/ && $7 != "UND" && $5 != "LOCAL" && ($NF in want) {print $NF, $5}' \
  "$tmp/replaceable" - | sort -u > "$tmp/defined"
strong=$(grep -v ' WEAK$' "$tmp/defined")
[ -s "$tmp/defined" ] && [ -z "$strong" ] || fail "replaceable but not weak in libbrisk.a: $strong"
echo "ok   $(wc -l < "$tmp/defined") replaceable entry points weak in libbrisk.a"

# 2. By components: the runtime component has nothing to install, the
# development one everything.
DESTDIR=$tmp/runtime quiet cmake --install "$build" --component runtime
[ -z "$(find "$tmp/runtime" -type f 2>/dev/null)" ] || fail "runtime component of a static build installs files"
quiet cmake --install "$build" --component development
libdir=$(sed -n 's/^CMAKE_INSTALL_LIBDIR:PATH=//p' "$build/CMakeCache.txt")
includedir=$(sed -n 's/^CMAKE_INSTALL_INCLUDEDIR:PATH=//p' "$build/CMakeCache.txt")
[ -f "$prefix/$includedir/brisk/new.h" ] || fail "headers not installed"
# Built for uClibc-ng, the toolchain file and specs for its programs too.
uclibc=
[ -n "${BRISK_BOARD_ROOT:-}" ] && uclibc="share/brisk/musl-crt-local.map
share/brisk/toolchain-mipsel-uclibc.cmake
share/brisk/uclibc-gcc.specs"
[ "$(files "$prefix" | grep -v "^$includedir/brisk/")" = "$(printf '%s\n' bin/brisk-check \
  "$libdir/cmake/brisk/briskConfig.cmake" "$libdir/cmake/brisk/briskConfigVersion.cmake" \
  "$libdir/cmake/brisk/briskTargets-static-minsizerel.cmake" "$libdir/cmake/brisk/briskTargets-static.cmake" \
  "$libdir/libbrisk.a" "$libdir/pkgconfig/brisk.pc" ${uclibc:+"$uclibc"})" ] ||
  fail "installed: $(files "$prefix" | tr '\n' ' ')"
echo "ok   development component: libbrisk.a, headers, CMake package, brisk.pc, brisk-check${uclibc:+, toolchain file and specs}"
if [ -n "${BRISK_BOARD_ROOT:-}" ]; then
  . "$here/board.sh"
  board static "$build"
fi
rm -rf "$build"

# 3. The install test's consumer, linked with -static: brisk::brisk is the
# archive, and pkg-config --static gives the rest of the link.
quiet configure "$here/consumer" "$tmp/by-cmake" -DCMAKE_PREFIX_PATH="$prefix" \
  -DCMAKE_EXE_LINKER_FLAGS=-static
quiet cmake --build "$tmp/by-cmake"
check_static "find_package" "$tmp/by-cmake/consumer"
runs "find_package" "$tmp/by-cmake/consumer" "$@"
echo "ok   find_package, -static: a static executable"
export PKG_CONFIG_LIBDIR=$prefix/$libdir/pkgconfig
flags=$(pkg-config --cflags brisk) libs=$(pkg-config --static --libs brisk) || fail "pkg-config"
# shellcheck disable=SC2086 # the flags are lists
quiet "$cxx" $cxxflags $flags "$here/consumer/main.cpp" -static -o "$tmp/by-pc" $libs
check_static "pkg-config --static" "$tmp/by-pc"
runs "pkg-config --static" "$tmp/by-pc" "$@"
echo "ok   pkg-config --static: $flags $libs"

# 4. Programs whose behaviour depends on how the library is linked in.
quiet configure "$here/static" "$tmp/programs" -DCMAKE_PREFIX_PATH="$prefix" -DBRISK_TESTS="$src/tests"
quiet cmake --build "$tmp/programs" -j 4
check_static "only_cout" "$tmp/programs/only_cout"
out=$("$@" "$tmp/programs/only_cout") || fail "only_cout: exit status $?"
[ "$out" = "built, main, destroyed" ] || fail "only_cout printed '$out'"
echo "ok   only_cout: $out"
for t in "$tmp/programs"/*_test; do
  check_static "${t##*/}" "$t"
  "$@" "$t" > "$tmp/log" 2>&1 || { cat "$tmp/log"; fail "${t##*/}"; }
  echo "ok   ${t##*/}, static: $(tail -n 1 "$tmp/log")"
done
