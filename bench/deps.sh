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
# ship, the references -O2 as the GNU C++ library's users build. Every
# target, or those named.
#   bench_build host|mipsel [TARGET...]
bench_build() {
  build_dir=${BENCH_DIR:-build-bench}/$1
  case $1 in
    host) cmake -S bench -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null ;;
    mipsel) cmake -S bench -B "$build_dir" -DCMAKE_BUILD_TYPE=MinSizeRel -DBENCH_REFERENCE_FLAGS=-O2 \
              -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/toolchain-mipsel.cmake" >/dev/null ;;
  esac
  shift
  [ $# -eq 0 ] || set -- --target "$@"
  cmake --build "$build_dir" -j "$(nproc 2>/dev/null || echo 2)" "$@" >/dev/null
}
