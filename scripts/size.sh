#!/bin/sh
# Size and start-up: builds the mipsel library with -Os (preset mipsel, in
# build-bench/mipsel-lib, and as MIPS16e in build-bench/mips16-lib), the "hello, world" and string programs for
# mipsel (bench_build in bench/deps.sh, run under qemu-mipsel) and for the
# host, and prints libbrisk.so's text, data and bss per family beside
# libstdc++.so.6 of the cross sysroot, and the hello programs' size,
# start-up time, instructions (on mipsel by mips-icount, with what the
# loader does for libbrisk.so), peak RSS and heap in use at the start of
# main; the same figures that differ on uClibc-ng (bench/uclibc.py, the
# programs built on $BRISK_UCLIBC_SYSROOT or build/uclibc-sysroot, where
# scripts/uclibc.sh made one); and the whole-image footprint of the hello,
# the examples and a daemon against the GNU C++ library and libc++
# (bench/footprint.py, from libbrisk.so and libbrisk.a built for glibc and
# uClibc-ng). $BENCH_DIR takes the place of build-bench.
#   scripts/size.sh [--quick]
set -eu
cd "$(dirname "$0")/.."
. bench/deps.sh
bench_need "cmake:cmake g++:g++ python3:python3 hyperfine:hyperfine valgrind:valgrind patchelf:patchelf
mipsel-linux-gnu-g++:g++-mipsel-linux-gnu qemu-mipsel:qemu-user"

dir=${BENCH_DIR:-build-bench}
jobs=$(bench_jobs)
lib() { # lib DIR PRESET [CMAKE ARGS...]: libbrisk alone, as the preset builds it
  d=$1 p=$2
  shift 2
  cmake --preset "$p" -B "$dir/$d" -DBUILD_TESTING=OFF "$@" >/dev/null
  cmake --build "$dir/$d" -j "$jobs" --target brisk >/dev/null
}
lib mipsel-lib mipsel
# The same library as MIPS16e, for its size alone.
lib mips16-lib mipsel-mips16
# libbrisk.a for the static images of the footprint table.
lib mipsel-static-lib mipsel -DBUILD_SHARED_LIBS=OFF
# The uClibc-ng sysroot, built once by scripts/uclibc.sh (status 77: no
# source tarball, so no uClibc-ng figures).
export BRISK_UCLIBC_SYSROOT=${BRISK_UCLIBC_SYSROOT:-$PWD/build/uclibc-sysroot}
uclibc=$BRISK_UCLIBC_SYSROOT
status=0
BRISK_JOBS=$jobs sh scripts/uclibc.sh >&2 || status=$?
[ "$status" = 0 ] || [ "$status" = 77 ] || exit "$status"
if [ -f "$uclibc/usr/lib/libc.so" ]; then
  lib uclibc-static-lib mipsel-uclibc -DBUILD_SHARED_LIBS=OFF
  bench_build mipsel-uclibc hello.brisk hello.libc hello.brisk.heap hello.libc.heap hello.empty \
    strings.brisk.heap format.brisk format.libc
  uclibc_dirs="$dir/mipsel-uclibc"
else
  echo "uClibc-ng figures left out: no sysroot in $uclibc (sh scripts/uclibc.sh builds one)" >&2
  uclibc_dirs=
fi

hello="hello.brisk hello.std hello.libc hello.brisk.heap hello.std.heap hello.libc.heap hello.empty"
# libc++'s programs where bench/deps.sh found it.
bench_libcxx
[ -z "$BENCH_LIBCXX_MIPSEL" ] || mipsel_libcxx="hello.libcxx hello.libcxx.heap strings.libcxx.heap"
[ -z "$BENCH_LIBCXX_HOST" ] || host_libcxx="hello.libcxx hello.libcxx.heap"
BENCH_LIBCXX_DONE=1
bench_build mipsel $hello strings.brisk.heap strings.std.heap ${mipsel_libcxx:-}
bench_build host $hello runstat ${host_libcxx:-}

# The start-up figures take libbrisk.so the way an installed library is
# found (one open, as through the loader's cache), not through the build
# tree's run path, which costs a score of failed path probes.
for b in "$dir/host" "$dir/mipsel" $uclibc_dirs; do
  b=$(cd "$b" && pwd)
  cp "$b/hello.brisk" "$b/hello.brisk.installed"
  patchelf --remove-rpath --replace-needed libbrisk.so "$b/brisk/libbrisk.so" "$b/hello.brisk.installed"
  cp "$b/hello.empty" "$b/hello.empty.installed"
  patchelf --remove-rpath --replace-needed libbench_empty.so "$b/libbench_empty.so" "$b/hello.empty.installed"
done

BENCH_SOURCE=$(bench_source) python3 -B bench/size.py "$PWD" "$@"
python3 -B bench/uclibc.py "$PWD"
BENCH_LIBCXX_MIPSEL=$BENCH_LIBCXX_MIPSEL exec python3 -B bench/footprint.py "$PWD"
