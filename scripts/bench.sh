#!/bin/sh
# Builds the benchmark programs (-O2, host) in build-bench/host and runs
# every libbrisk/reference pair: median times (hyperfine), instructions
# (callgrind) and peak heap, in one table.
#   scripts/bench.sh [--quick] [--smoke] [--no-callgrind] [--only WORD]
# --quick takes a minute or two; --smoke runs each program once at a tiny
# size and checks that both programs of a pair agree (for CI).
set -eu
cd "$(dirname "$0")/.."
. bench/deps.sh
case " $* " in
  *" --smoke "*) bench_need "cmake:cmake g++:g++ python3:python3" ;;
  *) bench_need "cmake:cmake g++:g++ python3:python3 hyperfine:hyperfine valgrind:valgrind" ;;
esac

build=build-bench/host
cmake -S bench -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$(nproc 2>/dev/null || echo 2)" >/dev/null
BENCH_SOURCE=$(bench_source) exec python3 bench/bench.py "$build" "$@"
