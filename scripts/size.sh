#!/bin/sh
# Size and start-up: builds the mipsel library with -Os (preset mipsel, in
# build-bench/mipsel-lib), the "hello, world" and string programs for
# mipsel (build-bench/mipsel, run under qemu-mipsel) and for the host, and
# prints libbrisk.so's text, data and bss per family beside libstdc++.so.6
# of the cross sysroot, and the hello programs' size, start-up time,
# instructions, peak RSS and heap in use at the start of main.
#   scripts/size.sh [--quick]
set -eu
cd "$(dirname "$0")/.."
. bench/deps.sh
bench_need "cmake:cmake g++:g++ python3:python3 hyperfine:hyperfine valgrind:valgrind patchelf:patchelf
mipsel-linux-gnu-g++:g++-mipsel-linux-gnu qemu-mipsel:qemu-user"

jobs=$(nproc 2>/dev/null || echo 2)
cmake --preset mipsel -B build-bench/mipsel-lib -DBUILD_TESTING=OFF >/dev/null
cmake --build build-bench/mipsel-lib -j "$jobs" --target brisk >/dev/null

cmake -S bench -B build-bench/mipsel -DCMAKE_BUILD_TYPE=MinSizeRel \
  -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/toolchain-mipsel.cmake" >/dev/null
cmake --build build-bench/mipsel -j "$jobs" --target \
  hello.brisk hello.std hello.libc hello.brisk.heap hello.std.heap hello.libc.heap \
  strings.brisk.heap strings.std.heap >/dev/null

cmake -S bench -B build-bench/host -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-bench/host -j "$jobs" --target \
  runstat hello.brisk hello.std hello.libc hello.brisk.heap hello.std.heap hello.libc.heap \
  hello.empty >/dev/null

# The start-up figures take libbrisk.so the way an installed library is
# found (one open, as through the loader's cache), not through the build
# tree's run path, which costs a score of failed path probes.
h=build-bench/host
cp "$h/hello.brisk" "$h/hello.brisk.installed"
patchelf --remove-rpath --replace-needed libbrisk.so "$PWD/$h/brisk/libbrisk.so" "$h/hello.brisk.installed"
cp "$h/hello.empty" "$h/hello.empty.installed"
patchelf --remove-rpath --replace-needed libbench_empty.so "$PWD/$h/libbench_empty.so" "$h/hello.empty.installed"

BENCH_SOURCE=$(bench_source) exec python3 bench/size.py "$PWD" "$@"
