#!/bin/sh
# Size and start-up: builds the mipsel library with -Os (preset mipsel, in
# build-bench/mipsel-lib, and as MIPS16e in build-bench/mips16-lib), the "hello, world" and string programs for
# mipsel (bench_build in bench/deps.sh, run under qemu-mipsel) and for the
# host, and prints libbrisk.so's text, data and bss per family beside
# libstdc++.so.6 of the cross sysroot, and the hello programs' size,
# start-up time, instructions (on mipsel by mips-icount, with what the
# loader does for libbrisk.so), peak RSS and heap in use at the start of
# main. $BENCH_DIR takes the place of build-bench.
#   scripts/size.sh [--quick]
set -eu
cd "$(dirname "$0")/.."
. bench/deps.sh
bench_need "cmake:cmake g++:g++ python3:python3 hyperfine:hyperfine valgrind:valgrind patchelf:patchelf
mipsel-linux-gnu-g++:g++-mipsel-linux-gnu qemu-mipsel:qemu-user"

dir=${BENCH_DIR:-build-bench}
jobs=$(nproc 2>/dev/null || echo 2)
cmake --preset mipsel -B "$dir/mipsel-lib" -DBUILD_TESTING=OFF >/dev/null
cmake --build "$dir/mipsel-lib" -j "$jobs" --target brisk >/dev/null
# The same library as MIPS16e, for its size alone.
cmake --preset mipsel-mips16 -B "$dir/mips16-lib" -DBUILD_TESTING=OFF >/dev/null
cmake --build "$dir/mips16-lib" -j "$jobs" --target brisk >/dev/null

hello="hello.brisk hello.std hello.libc hello.brisk.heap hello.std.heap hello.libc.heap hello.empty"
bench_build mipsel $hello strings.brisk.heap strings.std.heap
bench_build host $hello runstat

# The start-up figures take libbrisk.so the way an installed library is
# found (one open, as through the loader's cache), not through the build
# tree's run path, which costs a score of failed path probes.
for b in "$dir/host" "$dir/mipsel"; do
  b=$(cd "$b" && pwd)
  cp "$b/hello.brisk" "$b/hello.brisk.installed"
  patchelf --remove-rpath --replace-needed libbrisk.so "$b/brisk/libbrisk.so" "$b/hello.brisk.installed"
  cp "$b/hello.empty" "$b/hello.empty.installed"
  patchelf --remove-rpath --replace-needed libbench_empty.so "$b/libbench_empty.so" "$b/hello.empty.installed"
done

BENCH_SOURCE=$(bench_source) exec python3 -B bench/size.py "$PWD" "$@"
