#!/bin/sh
# Builds the benchmark programs for the host (-O2) and for mipsel
# (bench_build in bench/deps.sh, under build-bench or $BENCH_DIR) and runs
# every libbrisk/reference pair, the references the GNU C++ library, LLVM's
# libc++ (fetched by bench_libcxx; its pairs are left out, with a word, where
# it cannot be had) and the C library: on the host median times (hyperfine),
# instructions (callgrind) and peak heap, in one table; on mipsel the
# instructions of each pair at one size (mips-icount), beside the host's.
#   scripts/bench.sh [--quick] [--smoke] [--no-callgrind] [--no-mipsel] [--only WORD]
# --quick takes a few minutes; --smoke runs each program once at a tiny
# size, the mipsel ones under plain qemu-mipsel, and checks that both
# programs of a pair agree (for CI).
set -eu
cd "$(dirname "$0")/.."
. bench/deps.sh
need="cmake:cmake g++:g++ python3:python3"
case " $* " in *" --smoke "*) ;; *) need="$need hyperfine:hyperfine valgrind:valgrind" ;; esac
case " $* " in *" --no-mipsel "*) ;; *) need="$need mipsel-linux-gnu-g++:g++-mipsel-linux-gnu qemu-mipsel:qemu-user" ;; esac
bench_need "$need"

dir=${BENCH_DIR:-build-bench}
bench_build host
mipsel=
case " $* " in
  *" --no-mipsel "*) ;;
  *) bench_build mipsel
     mipsel="--mipsel $dir/mipsel" ;;
esac
BENCH_SOURCE=$(bench_source) exec python3 -B bench/bench.py "$dir/host" $mipsel "$@"
