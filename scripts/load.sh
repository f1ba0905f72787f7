#!/bin/sh
# Load run on the host: 1 GiB copied through ifstream and ofstream in blocks
# and character by character, compared by hash; 10,000,000 random tree
# operations with the red-black invariants checked throughout. Each program
# runs under a time limit.
#   sh scripts/load.sh [build-dir]   (default build/host; configured with
#                                     the host preset if new)
#   BRISK_LOAD_BYTES    bytes to copy (1073741824)
#   BRISK_LOAD_OPS      tree operations (10000000)
#   BRISK_LOAD_DIR      directory for the files ($TMPDIR or /tmp; needs 3x the bytes)
#   BRISK_LOAD_TIMEOUT  seconds per program (900)
set -eu
cd "$(dirname "$0")/.."
build=${1:-build/host}
[ -f "$build/CMakeCache.txt" ] || cmake --preset host -B "$build" >/dev/null
cmake --build "$build" --target load_copy load_tree -j "$(nproc 2>/dev/null || echo 2)" >/dev/null
limit=${BRISK_LOAD_TIMEOUT:-900}
status=0
timeout "$limit" "$build/tests/load_copy" "${BRISK_LOAD_BYTES:-1073741824}" \
  "${BRISK_LOAD_DIR:-${TMPDIR:-/tmp}}" || { echo "load: load_copy failed (status $?)"; status=1; }
timeout "$limit" "$build/tests/load_tree" "${BRISK_LOAD_OPS:-10000000}" ||
  { echo "load: load_tree failed (status $?)"; status=1; }
exit $status
