#!/bin/sh
# Builds the libFuzzer targets (preset fuzz: clang, ASan, UBSan, LSan) and
# runs each fuzz/<name>.cpp for a bounded time from its seed corpus
# fuzz/corpus/<name>/ (inputs up to 256 bytes, or the max_len of
# fuzz/<name>.options). Fails if any target finds a crash, leak, sanitizer
# report or broken property; the input that did it is kept in the build
# directory.
#   BRISK_FUZZ_BUILD    build directory (build/fuzz)
#   BRISK_FUZZ_SECONDS  seconds per target (20)
#   BRISK_FUZZ_TARGETS  names to run (all)
set -eu
cd "$(dirname "$0")/.."
build=${BRISK_FUZZ_BUILD:-build/fuzz}
seconds=${BRISK_FUZZ_SECONDS:-20}
targets=${BRISK_FUZZ_TARGETS:-$(for f in fuzz/*.cpp; do basename "$f" .cpp; done)}

cmake --preset fuzz -B "$build" >/dev/null
cmake --build "$build" --target fuzzers -j "${BRISK_JOBS:-8}"

fail=
for name in $targets; do
  out=$build/fuzz/run/$name
  rm -rf "$out"
  mkdir -p "$out/corpus"
  seeds=
  [ -d "fuzz/corpus/$name" ] && seeds=fuzz/corpus/$name
  # A target may ask for longer inputs in fuzz/<name>.options ("max_len = N").
  max_len=256
  [ -f "fuzz/$name.options" ] && max_len=$(sed -n 's/^max_len *= *//p' "fuzz/$name.options")
  # New inputs go to the scratch corpus, never into the committed seeds.
  if "$build/fuzz/fuzz_$name" -max_total_time="$seconds" -max_len="$max_len" -timeout=5 \
      -artifact_prefix="$out/" -print_final_stats=1 "$out/corpus" $seeds > "$out/log" 2>&1; then
    echo "ok   $name: $(grep -E '^stat::number_of_executed_units' "$out/log" | awk '{print $2}') runs"
  else
    echo "FAIL $name (log and input in $out):"
    grep -E 'property failed|ERROR|SUMMARY|Test unit written' "$out/log" || tail -20 "$out/log"
    fail="$fail $name"
  fi
done
[ -z "$fail" ] || { echo "failed:$fail"; exit 1; }
