#!/bin/sh
# The ABI of libbrisk.so for mipsel against the committed baseline
# tests/abi/libbrisk.abi: builds the library as the mipsel preset does, with
# debug information (build/abi-baseline), writes its ABI with abidw and
# compares it with abidiff. Any difference fails, an added function as much
# as a changed signature, a member turned static, a changed layout or vtable:
# a change that is meant updates the baseline in the same commit.
#   sh scripts/abi.sh            compare
#   sh scripts/abi.sh --update   rewrite the baseline from the tree
#   BRISK_ABI_BUILD  build directory (build/abi-baseline)
#   BRISK_JOBS       parallel build jobs (all processors)
set -eu
cd "$(dirname "$0")/.."
update=
case ${1-} in
  --update) update=1 ;;
  '') ;;
  *) echo "usage: sh scripts/abi.sh [--update]" >&2; exit 2 ;;
esac
command -v abidw >/dev/null 2>&1 && command -v abidiff >/dev/null 2>&1 || {
  echo "abi: abidw and abidiff are missing (apt-get install abigail-tools)" >&2
  exit 1
}
build=${BRISK_ABI_BUILD:-build/abi-baseline}
baseline=tests/abi/libbrisk.abi

# -g beside the preset's -Os: abidw reads the types from the debug
# information. Paths in it are taken relative to the checkout, so that the
# baseline comes out the same wherever the tree lies.
flags="-g -ffile-prefix-map=$PWD/="
cmake -S . -B "$build" -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/toolchain-mipsel.cmake" \
  -DCMAKE_BUILD_TYPE=MinSizeRel -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
  -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" --target brisk -j "${BRISK_JOBS:-$(nproc 2>/dev/null || echo 2)}" >/dev/null

# Nothing of the machine or the checkout (no absolute path), no source
# lines (an edit that moves a declaration leaves the baseline as it is), and
# only the types the public headers define, so that the C library's own
# types stay out.
abidw --no-corpus-path --no-comp-dir-path --no-show-locs \
  --headers-dir include/brisk --drop-private-types \
  --out-file "$build/libbrisk.abi" "$build/libbrisk.so"

if [ -n "$update" ]; then
  cp "$build/libbrisk.abi" "$baseline"
  echo "abi: wrote $baseline; commit it with the change"
  exit 0
fi
if abidiff "$baseline" "$build/libbrisk.abi"; then
  echo "abi: libbrisk.so matches $baseline"
else
  echo "abi: libbrisk.so differs from $baseline (above); if that is meant," \
    "run sh scripts/abi.sh --update and commit the baseline with the change" >&2
  exit 1
fi
