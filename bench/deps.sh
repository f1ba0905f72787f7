# Sourced by the benchmark scripts: bench_need "cmd:package ..." installs
# what is missing when run as root on Debian, otherwise names it and stops.
bench_need() {
  missing=
  for cmd_pkg in $1; do
    cmd=${cmd_pkg%%:*} pkg=${cmd_pkg#*:}
    command -v "$cmd" >/dev/null 2>&1 || missing="$missing $pkg"
  done
  [ -z "$missing" ] && return 0
  if [ "$(id -u)" = 0 ] && command -v apt-get >/dev/null 2>&1; then
    echo "installing:$missing" >&2
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $missing >/dev/null
  else
    echo "missing packages:$missing" >&2
    echo "install them with: sudo apt-get install$missing" >&2
    exit 1
  fi
}

# The commit measured, and whether the library's files differ from it.
bench_source() {
  c=$(git rev-parse --short HEAD 2>/dev/null || echo unknown)
  if [ -n "$(git status --porcelain -- include runtime string containers streams net 2>/dev/null)" ]; then
    c="$c with uncommitted changes"
  fi
  echo "$c"
}

# The benchmark programs in $BENCH_DIR (build-bench): host, everything -O2
# with debug information; mipsel, libbrisk.so and its programs -Os as they
# ship, the references -O2 as the GNU C++ library's users build; mipsel-uclibc,
# the libbrisk and C library programs alone on the uClibc-ng sysroot
# ($BRISK_UCLIBC_SYSROOT, else build/uclibc-sysroot; the C++ libraries at
# hand are built for glibc). Every target, or those named.
#   bench_build host|mipsel|mipsel-uclibc [TARGET...]
bench_build() {
  build_dir=${BENCH_DIR:-build-bench}/$1
  [ -n "${BENCH_LIBCXX_DONE:-}" ] || { bench_libcxx; BENCH_LIBCXX_DONE=1; }
  case $1 in
    host) cmake -S bench -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
            -DBENCH_LIBCXX_ROOT="$BENCH_LIBCXX_HOST" -DBENCH_LIBCXX_LIBDIR=/usr/lib/llvm-14/lib >/dev/null ;;
    mipsel) cmake -S bench -B "$build_dir" -DCMAKE_BUILD_TYPE=MinSizeRel -DBENCH_REFERENCE_FLAGS=-O2 \
              -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/toolchain-mipsel.cmake" -DBENCH_LIBCXX_ROOT="$BENCH_LIBCXX_MIPSEL" \
              -DBENCH_LIBCXX_LIBDIR="$BENCH_LIBCXX_MIPSEL/usr/lib/mipsel-linux-gnu" >/dev/null ;;
    mipsel-uclibc) cmake -S bench -B "$build_dir" -DCMAKE_BUILD_TYPE=MinSizeRel -DBENCH_REFERENCE_FLAGS=-O2 \
              -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/toolchain-mipsel-uclibc.cmake" -DBENCH_VARIANTS=libc >/dev/null ;;
  esac
  shift
  [ $# -eq 0 ] || set -- --target "$@"
  cmake --build "$build_dir" -j "$(bench_jobs)" "$@" >/dev/null
}

# Build jobs: the machine's cores, at most 8 (it is shared).
bench_jobs() {
  j=$(nproc 2>/dev/null || echo 2)
  [ "$j" -le 8 ] || j=8
  echo "$j"
}

# LLVM's libc++ for the second reference: on the host Debian's libc++-dev
# (installed when run as root), for mipsel the Debian packages unpacked
# into build/libcxx-mipsel (they cannot be installed beside the host's).
# Prints nothing; sets BENCH_LIBCXX_HOST and BENCH_LIBCXX_MIPSEL to the
# trees found, empty where libc++ is missing (its pairs are left out).
LIBCXX_INCLUDE=usr/lib/llvm-14/include/c++/v1
bench_libcxx() {
  BENCH_LIBCXX_HOST= BENCH_LIBCXX_MIPSEL=
  if [ ! -d "/$LIBCXX_INCLUDE" ] || [ ! -e /usr/lib/llvm-14/lib/libc++abi.so ]; then
    if [ "$(id -u)" = 0 ] && command -v apt-get >/dev/null 2>&1; then
      echo "installing: libc++-dev libc++abi-dev" >&2
      apt-get update -qq
      DEBIAN_FRONTEND=noninteractive apt-get install -y -qq libc++-dev libc++abi-dev >/dev/null || true
    else
      echo "libc++ pairs left out on the host: sudo apt-get install libc++-dev libc++abi-dev" >&2
    fi
  fi
  [ -d "/$LIBCXX_INCLUDE" ] && BENCH_LIBCXX_HOST=/
  tree=$PWD/build/libcxx-mipsel
  if [ ! -e "$tree/usr/lib/mipsel-linux-gnu/libc++.so.1" ]; then
    dl=$(mktemp -d)
    if (cd "$dl" && apt-get download -qq libc++1-14:mipsel libc++abi1-14:mipsel \
          libc++-14-dev:mipsel libc++abi-14-dev:mipsel >/dev/null 2>&1); then
      mkdir -p "$tree"
      for deb in "$dl"/*.deb; do dpkg-deb -x "$deb" "$tree"; done
    else
      echo "libc++ pairs left out on mipsel: apt-get download of libc++1-14:mipsel and its -dev" \
           "packages failed (first: sudo dpkg --add-architecture mipsel && sudo apt-get update)" >&2
    fi
    rm -rf "$dl"
  fi
  [ -e "$tree/usr/lib/mipsel-linux-gnu/libc++.so.1" ] && BENCH_LIBCXX_MIPSEL=$tree
  return 0
}
