#!/bin/sh
# Runs every test program of a host build under valgrind's memcheck:
#   sh scripts/memcheck.sh [build-dir]     (default build/host; configured
#                                           with the host preset if new)
# A test passes when its process ends with no memcheck error and with nothing
# left allocated but what tests/valgrind.supp names (the standard streams'
# buffers). The children that death checks fork end in abort(), which frees
# nothing by design: in them only errors other than leaks count.
#
# Probe tests (*_probe_test) bring their own malloc, whose fixed usable-size
# model they check; valgrind is told to leave it alone
# (--soname-synonyms=somalloc=nouserintercepts), so it still checks their
# reads of uninitialised memory and their system calls, but it cannot see
# their heap blocks or leaks. Tests that are not programs of the build
# (the export and header checks) are not run here.
set -eu
cd "$(dirname "$0")/.."
root=$PWD
build=${1:-build/host}
command -v valgrind >/dev/null 2>&1 || {
  echo "memcheck: valgrind is missing (apt-get install valgrind)" >&2
  exit 1
}
[ -f "$build/CMakeCache.txt" ] || cmake --preset host -B "$build" >/dev/null
cmake --build "$build" -j "$(nproc 2>/dev/null || echo 2)"

out=$(cd "$build" && pwd)/memcheck
rm -rf "$out"
mkdir -p "$out"

plain= probe=
for name in $(ctest --test-dir "$build" -N | sed -n 's/^ *Test *#[0-9]*: //p'); do
  if [ ! -x "$build/tests/$name" ]; then
    echo "memcheck: $name is not a test program of the build, not run"
    continue
  fi
  case $name in
    *_probe_test) probe="$probe|$name" ;;
    *) plain="$plain|$name" ;;
  esac
done

opts="--error-exitcode=1 --leak-check=full --show-leak-kinds=all --errors-for-leak-kinds=all"
opts="$opts --num-callers=30 --suppressions=$root/tests/valgrind.supp"
opts="$opts --xml=yes --xml-file=$out/%p.xml"
status=0
run() { # regex, extra valgrind options
  [ -n "$1" ] || return 0
  ctest --test-dir "$build" -T memcheck -j "$(nproc 2>/dev/null || echo 2)" --timeout 1800 \
    --output-on-failure -R "^(${1#|})\$" \
    --overwrite MemoryCheckCommand="$(command -v valgrind)" \
    --overwrite MemoryCheckCommandOptions="$opts $2" || status=1
}
run "$plain" ""
run "$probe" "--soname-synonyms=somalloc=nouserintercepts"

# Every process wrote one XML file. A process whose parent wrote none is a
# test's main process: any error fails it. The others are forked children.
pids=$(sed -n 's:^ *<pid>\([0-9]*\)</pid>.*:\1:p' "$out"/*.xml | sort -u)
bad=0
for f in "$out"/*.xml; do
  ppid=$(sed -n 's:^ *<ppid>\([0-9]*\)</ppid>.*:\1:p' "$f")
  if printf '%s\n' "$pids" | grep -qx "$ppid"; then
    who="forked child" leaks=0
  else
    who="test process" leaks=1
  fi
  kinds=$(sed -n 's:^ *<kind>\(.*\)</kind>.*:\1:p' "$f")
  [ $leaks = 1 ] || kinds=$(printf '%s\n' "$kinds" | grep -v '^Leak_' || true)
  [ -z "$kinds" ] && continue
  bad=1
  exe=$(sed -n 's:^ *<exe>\(.*\)</exe>.*:\1:p' "$f" | tail -n 1)
  echo "memcheck: $who of $(basename "$exe") ($f):"
  # Each error that counts: its kind, what valgrind says, the top of its stack.
  awk -v leaks=$leaks '
    function text(s) {
      gsub(/^ *<[a-z]*>|<\/[a-z]*>.*$/, "", s)
      gsub(/&lt;/, "<", s); gsub(/&gt;/, ">", s); gsub(/&amp;/, "\\&", s)
      return s
    }
    /<error>/ { e = 0; n = 0 }
    /<kind>/ { k = text($0); e = leaks || k !~ /^Leak_/; if (e) printf "  %s:", k }
    e && /<what>|<text>/ { print " " text($0) }
    e && /<fn>/ { fn = text($0) }
    e && /<line>/ && n < 6 { print "      " fn " line " text($0); n++ }
    /<\/error>/ { e = 0 }' "$f"
done
[ $bad = 0 ] || status=1
[ $status = 0 ] && echo "memcheck: all test programs clean"
exit $status
