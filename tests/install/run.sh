#!/bin/sh
# run.sh SRC GENERATOR TOOLCHAIN VERSION READELF CC CXX CXXFLAGS [EMULATOR...]
# Builds libbrisk as a distribution does (BUILD_TESTING=OFF, Release with the
# optimisation taken from CFLAGS/CXXFLAGS), installs it into a staging
# directory (DESTDIR) and into a prefix, removes the build tree, then builds
# the consumer project with find_package and with pkg-config and runs it.
set -u
src=$1 gen=$2 toolchain=$3 version=$4 readelf=${5:-readelf} cc=$6 cxx=$7 cxxflags=$8
shift 8 # what is left runs a target program (qemu-user), or nothing
here=$(cd "$(dirname "$0")" && pwd)
unset DESTDIR PKG_CONFIG_PATH PKG_CONFIG_SYSROOT_DIR
tmp=$(mktemp -d) || exit 1
trap 'rm -rf "$tmp"' EXIT
build=$tmp/build stage=$tmp/stage prefix=$tmp/prefix

fail() { echo "FAIL: $*"; exit 1; }
quiet() { "$@" > "$tmp/log" 2>&1 || { cat "$tmp/log"; fail "$*"; }; }
configure() { # configure SRC BIN ARGS...
  s=$1 b=$2; shift 2
  cmake -S "$s" -B "$b" -G "$gen" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DCMAKE_C_COMPILER="$cc" -DCMAKE_CXX_COMPILER="$cxx" "$@"
}
# The program runs, says its line, and needs libbrisk and libc alone.
check_program() { # check_program WHAT EXE EMULATOR...
  what=$1 exe=$2; shift 2
  [ -x "$exe" ] || fail "$what: no program built"
  needed=$("$readelf" -d "$exe" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' | sort | tr '\n' ' ')
  case $needed in
    "libbrisk.so libc.so "|"libbrisk.so libc.so."[0-9]" ") ;;
    *) fail "$what: needs $needed" ;;
  esac
  out=$("$@" "$exe") || fail "$what: exit status $?"
  [ "$out" = "hello, brisk from 2001:db8::1" ] || fail "$what: printed '$out'"
  echo "ok   $what (needs $needed)"
}

# 1. The library alone, flags from the environment.
CFLAGS=-O1 CXXFLAGS=-O1 quiet configure "$src" "$build" -DBUILD_TESTING=OFF \
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_FLAGS_RELEASE=-DNDEBUG \
  -DCMAKE_CXX_FLAGS_RELEASE=-DNDEBUG -DCMAKE_INSTALL_PREFIX=/usr
quiet cmake --build "$build" -j 4
built=$(cd "$build" && find . -name CMakeFiles -prune -o -type f -perm -u+x -print)
[ "$built" = ./libbrisk.so ] || fail "BUILD_TESTING=OFF built: $built"
commands=$(grep -c '"command"' "$build/compile_commands.json")
with_o1=$(grep '"command"' "$build/compile_commands.json" | grep -c -- ' -O1 ')
others=$(grep '"command"' "$build/compile_commands.json" | grep -o -- ' -O[^ ]*' | grep -vx -- ' -O1' | sort -u | tr '\n' ' ')
[ "$commands" -gt 0 ] && [ "$with_o1" = "$commands" ] && [ -z "$others" ] ||
  fail "optimisation not from CXXFLAGS alone: $with_o1 of $commands lines with -O1; other: $others"
echo "ok   library alone, $commands units compiled with the optimisation of CXXFLAGS only"
libdir=$(sed -n 's/^CMAKE_INSTALL_LIBDIR:PATH=//p' "$build/CMakeCache.txt")
includedir=$(sed -n 's/^CMAKE_INSTALL_INCLUDEDIR:PATH=//p' "$build/CMakeCache.txt")

# 2. Staged install (DESTDIR) of prefix /usr, and an install into a prefix.
DESTDIR=$stage quiet cmake --install "$build"
quiet cmake --install "$build" --prefix "$prefix"
[ "$(ls "$stage")" = usr ] || fail "DESTDIR not respected: $(ls "$stage")"
for root in "$stage/usr" "$prefix"; do
  for f in "$libdir/libbrisk.so" "$libdir/cmake/brisk/briskConfig.cmake" \
           "$libdir/cmake/brisk/briskConfigVersion.cmake" "$libdir/pkgconfig/brisk.pc"; do
    [ -f "$root/$f" ] || fail "not installed: $root/$f"
  done
  [ "$(ls "$root/$includedir")" = brisk ] || fail "headers beside brisk/: $(ls "$root/$includedir")"
  for h in "$src"/include/brisk/*.h; do
    cmp -s "$h" "$root/$includedir/brisk/${h##*/}" || fail "header not installed: ${h##*/}"
  done
done
if grep -rl -e "$src" -e "$build" "$stage" "$prefix" --include='*.cmake' --include='*.pc'; then
  fail "installed files name the source or build tree"
fi
grep -qx 'prefix=/usr' "$stage/usr/$libdir/pkgconfig/brisk.pc" &&
  grep -qx "prefix=$prefix" "$prefix/$libdir/pkgconfig/brisk.pc" || fail "brisk.pc names the wrong prefix"
rm -rf "$build"
echo "ok   installed with DESTDIR and into a prefix"

# Programs link with --no-as-needed, as on toolchains that don't default to
# --as-needed: a C++ library taken in by the compiler driver stays visible.
# 3. find_package from the staging directory, the version file included.
quiet configure "$here/consumer" "$tmp/by-cmake" -DCMAKE_PREFIX_PATH="$stage/usr" \
  -DBRISK_WANT_VERSION="$version" -DCMAKE_EXE_LINKER_FLAGS=-Wl,--no-as-needed
found=$(sed -n 's/^brisk_DIR:PATH=//p' "$tmp/by-cmake/CMakeCache.txt")
[ "$found" = "$stage/usr/$libdir/cmake/brisk" ] || fail "find_package found $found"
quiet cmake --build "$tmp/by-cmake"
check_program "find_package(brisk $version)" "$tmp/by-cmake/consumer" "$@"
if configure "$here/consumer" "$tmp/too-new" -DCMAKE_PREFIX_PATH="$stage/usr" \
     -DBRISK_WANT_VERSION=99.0 > "$tmp/log" 2>&1; then
  fail "find_package(brisk 99.0) accepted version $version"
fi
grep -q 'version' "$tmp/log" || { cat "$tmp/log"; fail "find_package(brisk 99.0) failed for another reason"; }
echo "ok   find_package(brisk 99.0) refused"

# 4. pkg-config, as a Makefile would use it: from the prefix, and from the
# staging directory as a cross build's sysroot.
pc_build() { # pc_build WHAT OUT (PKG_CONFIG_* set by the caller)
  [ "$(pkg-config --modversion brisk)" = "$version" ] || fail "$1: brisk.pc version"
  flags=$(pkg-config --cflags brisk) libs=$(pkg-config --libs brisk) || fail "$1: pkg-config"
  rpath=$(pkg-config --libs-only-L brisk | sed 's/^ *-L//; s/ *$//')
  # shellcheck disable=SC2086 # the flags are lists
  quiet "$cxx" $cxxflags $flags "$here/consumer/main.cpp" -o "$2" -Wl,--no-as-needed $libs \
    -Wl,-rpath,"$rpath"
}
PKG_CONFIG_LIBDIR=$prefix/$libdir/pkgconfig pc_build "pkg-config" "$tmp/by-pc"
check_program "pkg-config: $flags $libs" "$tmp/by-pc" "$@"
PKG_CONFIG_LIBDIR=$stage/usr/$libdir/pkgconfig PKG_CONFIG_SYSROOT_DIR=$stage \
  pc_build "pkg-config in a sysroot" "$tmp/by-pc-sysroot"
check_program "pkg-config, sysroot: $flags $libs" "$tmp/by-pc-sysroot" "$@"
