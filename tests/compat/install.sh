#!/bin/sh
# install.sh SRC BUILD GENERATOR TOOLCHAIN READELF CXX CXXFLAGS REFERENCE [EMULATOR...]
# Installs the built library into a temporary prefix, then builds the
# standard-style example through the installed compatibility headers, with
# find_package's brisk::compat and with brisk.pc's compatdir, and checks
# that each program needs libbrisk and the C library alone and prints what
# REFERENCE (the example built with the GNU C++ library) prints.
set -u
src=$1 build=$2 gen=$3 toolchain=$4 readelf=${5:-readelf} cxx=$6 cxxflags=$7 ref=$8
shift 8
here=$(cd "$(dirname "$0")" && pwd)
unset DESTDIR PKG_CONFIG_PATH PKG_CONFIG_SYSROOT_DIR
tmp=$(mktemp -d) || exit 1
trap 'rm -rf "$tmp"' EXIT
prefix=$tmp/prefix
. "$here/../install/common.sh"

# (cmake --install writes its list of installed files into the build tree.)
quiet cmake --install "$build" --prefix "$prefix"
libdir=$(sed -n 's/^CMAKE_INSTALL_LIBDIR:PATH=//p' "$build/CMakeCache.txt")
includedir=$(sed -n 's/^CMAKE_INSTALL_INCLUDEDIR:PATH=//p' "$build/CMakeCache.txt")
compat=$prefix/$includedir/brisk/compat
for h in "$src"/include/brisk/compat/*; do
  cmp -s "$h" "$compat/${h##*/}" || fail "not installed: $compat/${h##*/}"
done
[ "$(ls "$compat" | wc -l)" = "$(ls "$src"/include/brisk/compat | wc -l)" ] ||
  fail "installed beside the compatibility headers: $(ls "$compat")"
echo "ok   compatibility headers installed in $includedir/brisk/compat"

# check WHAT EXE: needs libbrisk and the C library alone, prints as the
# reference does.
check() {
  what=$1 exe=$2
  shift 2
  needs=$(needed "$exe")
  case $needs in
    "libbrisk.so libc.so "|"libbrisk.so libc.so."[0-9]" ") ;;
    *) fail "$what: needs $needs" ;;
  esac
  sh "$here/../same_output.sh" "$src/examples/ledger.txt" "$ref" "$exe" "$@" > "$tmp/log" ||
    { cat "$tmp/log"; fail "$what: output"; }
  echo "ok   $what (needs $needs)"
}

quiet cmake -S "$here/consumer" -B "$tmp/by-cmake" -G "$gen" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
  -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_PREFIX_PATH="$prefix" \
  -DLEDGER_SOURCE="$src/examples/ledger.cpp" -DCMAKE_EXE_LINKER_FLAGS=-Wl,--no-as-needed
quiet cmake --build "$tmp/by-cmake"
check "find_package(brisk): brisk::compat" "$tmp/by-cmake/ledger" "$@"

export PKG_CONFIG_LIBDIR=$prefix/$libdir/pkgconfig
dir=$(pkg-config --variable=compatdir brisk) && [ "$dir" = "$compat" ] ||
  fail "brisk.pc: compatdir is '$dir', not $compat"
flags=$(pkg-config --cflags brisk) libs=$(pkg-config --libs brisk) || fail "pkg-config"
# shellcheck disable=SC2086 # the flags are lists
quiet "$cxx" $cxxflags -I"$dir" $flags "$src/examples/ledger.cpp" -o "$tmp/by-pc" \
  -Wl,--no-as-needed $libs -Wl,-rpath,"$prefix/$libdir"
check "pkg-config: -I\${compatdir} $flags" "$tmp/by-pc" "$@"
