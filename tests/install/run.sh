#!/bin/sh
# run.sh SRC GENERATOR TOOLCHAIN VERSION READELF CC CXX CXXFLAGS [EMULATOR...]
# Builds libbrisk as a distribution does (BUILD_TESTING=OFF, Release with the
# optimisation taken from CFLAGS/CXXFLAGS), installs it into a staging
# directory (DESTDIR), into a prefix from a build tree it cannot write, and
# by components (and, on uClibc-ng, into a board's image: board.sh);
# removes the build tree, then builds the consumer project with find_package
# and with pkg-config and runs it.
set -u
src=$1 gen=$2 toolchain=$3 version=$4 readelf=${5:-readelf} cc=$6 cxx=$7 cxxflags=$8
shift 8 # what is left runs a target program (qemu-user), or nothing
here=$(cd "$(dirname "$0")" && pwd)
unset DESTDIR PKG_CONFIG_PATH PKG_CONFIG_SYSROOT_DIR
tmp=$(mktemp -d) || exit 1
trap 'chmod -R u+w "$tmp"; rm -rf "$tmp"' EXIT
build=$tmp/build stage=$tmp/stage prefix=$tmp/prefix
. "$here/common.sh"

# The program runs, says its line, and needs libbrisk and libc alone.
check_program() { # check_program WHAT EXE EMULATOR...
  what=$1 exe=$2; shift 2
  needed=$(needed "$exe")
  case $needed in
    "libbrisk.so libc.so "|"libbrisk.so libc.so."[0-9]" ") ;;
    *) fail "$what: needs $needed" ;;
  esac
  runs "$what" "$exe" "$@"
  echo "ok   $what (needs $needed)"
}

# 1. The library alone, flags from the environment.
CFLAGS=-O1 CXXFLAGS=-O1 quiet configure "$src" "$build" -DBUILD_TESTING=OFF \
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_FLAGS_RELEASE=-DNDEBUG \
  -DCMAKE_CXX_FLAGS_RELEASE=-DNDEBUG -DCMAKE_INSTALL_PREFIX=/usr
grep -qx 'prefix=/usr' "$build/brisk.pc" || fail "brisk.pc not written when configuring"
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

# 2. Staged install (DESTDIR) of prefix /usr, and an install into a prefix
# from a build tree that cannot be written: read-only, or another user's
# (root writes anyway, so root installs as nobody). cmake --install writes
# its list of installed files into the build tree last, which then fails:
# that failure alone is allowed, after everything was installed.
DESTDIR=$stage quiet cmake --install "$build"
chmod -R a-w "$build"
as_other=
if [ "$(id -u)" = 0 ]; then
  chmod a+rx "$tmp" && mkdir "$prefix" && chown 65534:65534 "$prefix" ||
    fail "cannot give $prefix to nobody"
  as_other="setpriv --reuid=65534 --regid=65534 --clear-groups"
  # nobody installs the headers from the source tree, which a private
  # directory above it (mktemp -d's) keeps out of nobody's reach.
  $as_other test -r "$src/include/brisk/config.h" || as_other=skip
fi
if [ "$as_other" = skip ]; then
  echo "skip install from a build tree that cannot be written: nobody cannot read $src"
  chmod -R u+w "$build"
  quiet cmake --install "$build" --prefix "$prefix"
else
  $as_other cmake --install "$build" --prefix "$prefix" > "$tmp/log" 2>&1
  status=$?
  chmod -R u+w "$build"
  others=$(grep -A4 'CMake Error' "$tmp/log" | grep -v -e '^--$' -e '^ *$' -e 'cmake_install.cmake:[0-9]* (file):$' \
    -e 'failed to open for writing (Permission denied):$' -e "^ *$build/install_manifest.txt\$")
  [ -z "$others" ] && { [ $status = 0 ] || grep -q "$build/install_manifest.txt" "$tmp/log"; } ||
    { cat "$tmp/log"; fail "install from a build tree that cannot be written"; }
fi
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
echo "ok   installed with DESTDIR, and into a prefix from a build tree it cannot write"

# Components: runtime is the shared library alone, development the rest.
DESTDIR=$tmp/runtime quiet cmake --install "$build" --component runtime
[ "$(files "$tmp/runtime/usr")" = "$libdir/libbrisk.so" ] ||
  fail "runtime component: $(files "$tmp/runtime/usr" | tr '\n' ' ')"
DESTDIR=$tmp/development quiet cmake --install "$build" --component development
files "$stage/usr" | grep -vx "$libdir/libbrisk.so" > "$tmp/want"
files "$tmp/development/usr" > "$tmp/have"
cmp -s "$tmp/want" "$tmp/have" || { diff "$tmp/want" "$tmp/have"; fail "development component"; }
if [ -n "${BRISK_BOARD_ROOT:-}" ]; then
  . "$here/board.sh"
  board shared "$build"
fi
rm -rf "$build"
echo "ok   components: runtime $libdir/libbrisk.so, development the $(wc -l < "$tmp/have") other files"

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
quiet configure "$here/consumer" "$tmp/shared" -DCMAKE_PREFIX_PATH="$stage/usr" -DBRISK_WANT_COMPONENTS=shared
if configure "$here/consumer" "$tmp/static" -DCMAKE_PREFIX_PATH="$stage/usr" \
     -DBRISK_WANT_COMPONENTS=static > "$tmp/log" 2>&1; then
  fail "find_package(brisk COMPONENTS static) found an archive in a shared install"
fi
# CMake wraps the package's reason: its lines are read as one.
says() { tr -s ' \n' '  ' < "$tmp/log" | grep -q -- "$1"; }
says 'libbrisk.a is not installed in .*: build libbrisk with -DBUILD_SHARED_LIBS=OFF and install it into the same prefix' ||
  { cat "$tmp/log"; fail "find_package(brisk COMPONENTS static) refused without saying what is missing"; }
if configure "$here/consumer" "$tmp/unknown" -DCMAKE_PREFIX_PATH="$stage/usr" \
     -DBRISK_WANT_COMPONENTS="shared;frob" > "$tmp/log" 2>&1; then
  fail "find_package(brisk COMPONENTS shared frob) accepted a component brisk has not"
fi
says 'brisk has no component frob: its components are shared (libbrisk.so) and static (libbrisk.a)' ||
  { cat "$tmp/log"; fail "find_package(brisk COMPONENTS frob) refused without naming the components"; }
echo "ok   find_package(brisk COMPONENTS shared) found; static refused and unknown ones named, each saying why"

# 4. pkg-config, as a Makefile would use it: from the prefix, and from the
# staging directory as a cross build's sysroot.
pc_build() { # pc_build WHAT OUT [PKG-CONFIG-OPTION] (PKG_CONFIG_* set by the caller)
  pc="pkg-config ${3-}"
  [ "$($pc --modversion brisk)" = "$version" ] || fail "$1: brisk.pc version"
  flags=$($pc --cflags brisk) libs=$($pc --libs brisk) || fail "$1: pkg-config"
  rpath=$($pc --libs-only-L brisk | sed 's/^ *-L//; s/ *$//')
  # shellcheck disable=SC2086 # the flags are lists
  quiet "$cxx" $cxxflags $flags "$here/consumer/main.cpp" -o "$2" -Wl,--no-as-needed $libs \
    -Wl,-rpath,"$rpath"
}
PKG_CONFIG_LIBDIR=$prefix/$libdir/pkgconfig pc_build "pkg-config" "$tmp/by-pc"
check_program "pkg-config: $flags $libs" "$tmp/by-pc" "$@"
PKG_CONFIG_LIBDIR=$stage/usr/$libdir/pkgconfig PKG_CONFIG_SYSROOT_DIR=$stage \
  pc_build "pkg-config in a sysroot" "$tmp/by-pc-sysroot"
check_program "pkg-config, sysroot: $flags $libs" "$tmp/by-pc-sysroot" "$@"
# At a fixed address (no position-independent code, calls through a PLT on
# MIPS) the program holds its own copies of cout and eAbortCause, which the
# library must build and set in their place.
fixed="-fno-pie -no-pie"
case ${cxx##*/} in mips*) fixed="$fixed -mplt" ;; esac
pie_flags=$cxxflags cxxflags="$cxxflags $fixed"
PKG_CONFIG_LIBDIR=$prefix/$libdir/pkgconfig pc_build "pkg-config, fixed address" "$tmp/by-pc-fixed"
cxxflags=$pie_flags
copies=$("$readelf" -rW "$tmp/by-pc-fixed" | awk '$3 ~ /_COPY$/ { sub(/@.*/, "", $5); print $5 }' | sort | tr '\n' ' ')
[ "$copies" = "cout eAbortCause " ] || fail "fixed address: copies of '$copies', not of cout and eAbortCause"
check_program "pkg-config, fixed address ($fixed)" "$tmp/by-pc-fixed" "$@"

# A prefix moved elsewhere: pkgconf's --define-prefix takes the prefix from
# where brisk.pc lies, two levels below it (<prefix>/lib/pkgconfig).
case $libdir in
  */*) echo "skip moved prefix: brisk.pc lies deeper than <prefix>/lib/pkgconfig" ;;
  *)
    mv "$prefix" "$tmp/moved"
    PKG_CONFIG_LIBDIR=$tmp/moved/$libdir/pkgconfig pc_build "pkg-config --define-prefix" \
      "$tmp/by-pc-moved" --define-prefix
    check_program "pkg-config --define-prefix, moved: $flags $libs" "$tmp/by-pc-moved" "$@" ;;
esac

