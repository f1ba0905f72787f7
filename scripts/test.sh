#!/bin/sh
# Builds and runs the whole test suite on every preset: host, host-asan,
# mipsel, mipsel-musl, mips, mipsel-mips16 and mipsel-uclibc (the last five
# under qemu-user), then checks the mipsel library's ABI against its committed
# baseline. Installs what a fresh Debian machine lacks when run as root;
# otherwise says what to install.
set -eu
cd "$(dirname "$0")/.."

# command  package
need='cmake cmake
g++ g++
clang++ clang
mipsel-linux-gnu-g++ g++-mipsel-linux-gnu
mips-linux-gnu-g++ g++-mips-linux-gnu
qemu-mipsel qemu-user
qemu-mips qemu-user
pkg-config pkgconf
valgrind valgrind
abidw abigail-tools
make make
gcc gcc
xz xz-utils'

missing=
for cmd_pkg in $(printf '%s\n' "$need" | tr ' ' ':'); do
  cmd=${cmd_pkg%%:*} pkg=${cmd_pkg#*:}
  command -v "$cmd" >/dev/null 2>&1 || missing="$missing $pkg"
done
# The sanitizers' runtime for clang (fuzzing, LeakSanitizer).
[ -d /usr/lib/llvm-14/lib/clang/14.0.6/lib/linux ] || missing="$missing libclang-rt-14-dev"
# musl for mipsel, through multiarch.
[ -f /usr/lib/mipsel-linux-musl/musl-gcc.specs ] || missing="$missing musl-dev:mipsel"
# The kernel headers that scripts/uclibc.sh builds uClibc-ng against.
[ -f /usr/mipsel-linux-gnu/include/linux/version.h ] || missing="$missing linux-libc-dev-mipsel-cross"
# LLVM's libc++, the benchmarks' second reference (bench/deps.sh unpacks its mipsel build).
[ -d /usr/lib/llvm-14/include/c++/v1 ] || missing="$missing libc++-dev libc++abi-dev"

if [ -n "$missing" ]; then
  if [ "$(id -u)" = 0 ] && command -v apt-get >/dev/null 2>&1; then
    echo "installing:$missing"
    case $missing in *:mipsel*) dpkg --add-architecture mipsel ;; esac
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $missing >/dev/null
  else
    echo "missing packages:$missing" >&2
    case $missing in *:mipsel*) echo "first: sudo dpkg --add-architecture mipsel && sudo apt-get update" >&2 ;; esac
    echo "install them with: sudo apt-get install$missing" >&2
    exit 1
  fi
fi

# The closing line names what passed: the presets and the steps after them
# (each begun by step NAME), and the time taken.
start=$(date +%s)
passed_presets= steps=
step() { echo "=== $1"; steps="${steps:+$steps,} $1"; }

jobs=$(nproc 2>/dev/null || echo 2)
presets=${BRISK_PRESETS:-host host-asan mipsel mipsel-musl mips mipsel-mips16 mipsel-uclibc}
uclibc_skipped=
for p in $presets; do
  # No package holds uClibc-ng: its sysroot is built from a source tarball,
  # once; without a tarball this preset alone is left out.
  if [ "$p" = mipsel-uclibc ]; then
    status=0
    BRISK_JOBS=$jobs sh scripts/uclibc.sh || status=$?
    if [ "$status" = 77 ]; then
      echo "=== $p skipped: no uClibc-ng source tarball"
      uclibc_skipped=yes
      continue
    fi
    [ "$status" = 0 ] || exit "$status"
  fi
  echo "=== $p"
  cmake --preset "$p" >/dev/null
  cmake --build --preset "$p" -j "$jobs"
  ctest --preset "$p" -j "$jobs"
  passed_presets="$passed_presets $p"
done

# A real client of the compatibility headers: pugixml 1.13 with its own 846
# tests, built against the library of each preset above (tests/clients/
# pugixml.sh; its source is fetched once). Not host-asan, whose library
# plain programs don't link. On mipsel-uclibc, whose C library reads and
# prints some doubles inexactly, the tests of those numbers alone fail (the
# harness's verdict checks which).
step pugixml
clients=
for p in $presets; do
  case $p in
    host-asan) ;;
    mipsel-uclibc) [ -n "$uclibc_skipped" ] || clients="$clients build/$p" ;;
    *) clients="$clients build/$p" ;;
  esac
done
if [ -n "$clients" ]; then BRISK_JOBS=$jobs sh tests/clients/pugixml.sh $clients; fi

# A second one: jsoncpp 1.9.5, built with exceptions off, with its own unit
# tests and data tests, on the same builds (tests/clients/jsoncpp.sh).
step jsoncpp
if [ -n "$clients" ]; then BRISK_JOBS=$jobs sh tests/clients/jsoncpp.sh $clients; fi

# The mipsel library's ABI against the committed baseline
# (sh scripts/abi.sh --update rewrites it when a change is meant).
step abi
BRISK_JOBS=$jobs sh scripts/abi.sh

# Reliability runs on the host: every test program of build/host under
# valgrind's memcheck, each fuzz target for a bounded time
# (BRISK_FUZZ_SECONDS, 20), and the load run (1 GiB copied through the file
# streams, 10,000,000 tree operations; about half a minute).
# BRISK_RELIABILITY=0 leaves them out.
if [ "${BRISK_RELIABILITY:-1}" != 0 ]; then
  step memcheck
  sh scripts/memcheck.sh build/host
  step fuzz
  sh scripts/fuzz.sh
  step load
  sh scripts/load.sh build/host
fi

# The benchmark programs keep building and agreeing with their references:
# each pair once at a tiny size, on the host and built for mipsel under
# qemu-mipsel, nothing timed.
step "bench smoke"
sh scripts/bench.sh --smoke

if [ -n "$uclibc_skipped" ]; then
  echo "mipsel-uclibc was skipped for want of a uClibc-ng source tarball:" \
       "name one in BRISK_UCLIBC_TARBALL (sh scripts/uclibc.sh says where else it looks)"
fi
took=$(( $(date +%s) - start ))
echo "test.sh: all passed in $((took / 60)) min $((took % 60)) s: presets$passed_presets; steps:$steps"
