#!/bin/sh
# data_tests.sh PROBE KNOWN RUNNER TESTDIR WORKDIR [EMULATOR...]: jsoncpp's
# data tests,
# as its test/runjsontests.py runs them, without Python on the target.
# For each of the three writers: every TESTDIR/data/*.json is read, written
# and read back by RUNNER, and both value trees it prints must match the
# .expected file line by line, white space around each line and blank
# lines at the ends aside (a fail*.json must fail to parse instead); and
# every JSON checker case of TESTDIR/jsonchecker, in strict mode, must
# parse or fail as its name says, but for the cases jsoncpp accepts on
# purpose (the script's own list): 270 runs, all passing. The runner
# writes beside its input, so each writer's runs take a copy of the cases
# in WORKDIR; the three run side by side. Where the C library's conversion
# of doubles is inexact (PROBE says so), exactly the cases of KNOWN (its
# .json lines) fail, with each writer, and no other.
probe=$1 known=$2 runner=$3 test=$4 work=$5
shift 5
fp=$("$@" "$probe") || { echo "the probe failed"; exit 1; }
rm -rf "$work"
# runjsontests.py's: trailing commas (4, 9), a comma after the close (7),
# an extra close (8), values after the close (10), leading zeroes (13),
# deep nesting (18), tabs (25) and line breaks (27) in strings.
accepted=" fail4.json fail9.json fail7.json fail8.json fail10.json fail13.json fail18.json fail25.json fail27.json "

# The lines without their surrounding white space and CRs, without blank
# lines at the start and the end.
norm() {
  sed -e 's/\r//g' -e 's/^[[:space:]]*//' -e 's/[[:space:]]*$//' "$1" 2>/dev/null |
    awk 'NF { for (; blank > 0; blank--) print ""; print; seen = 1; next } seen { blank++ }'
}

mkdir -p "$work"

# All cases with one writer, in a copy of their own; the count of passed
# ones goes to dir/passed, each failure to the output.
run_writer() {
  writer=$1 dir=$2
  shift 2
  mkdir -p "$dir/data" "$dir/jsonchecker"
  cp "$test"/data/* "$dir/data/"
  cp "$test"/jsonchecker/*.json "$dir/jsonchecker/"
  passed=0
  for input in "$dir"/data/*.json "$dir"/jsonchecker/*.json; do
    base=${input%.json}
    case $input in
      */jsonchecker/*) case $accepted in *" ${input##*/} "*) continue ;; esac ;;
    esac
    case ${input##*/} in fail*) expect=fail ;; *) expect=pass ;; esac
    case $input in
      */jsonchecker/* | */fail*) checker=--json-checker ;;
      *) checker= ;;
    esac
    # shellcheck disable=SC2086 # checker is empty or one word
    "$@" "$runner" $checker --json-writer "$writer" "$input" > "$base.process-output" 2>&1
    status=$?
    if [ $expect = fail ]; then
      if [ $status = 0 ]; then echo "FAILED ($writer): $input parsed"; continue; fi
    elif [ $status != 0 ]; then
      echo "FAILED ($writer): $input did not parse (status $status):"
      cat "$base.process-output"
      continue
    elif [ -z "$checker" ]; then
      norm "$base.expected" > "$base.want"
      for got in actual actual-rewrite; do
        norm "$base.$got" > "$base.got"
        if ! cmp -s "$base.want" "$base.got"; then
          echo "FAILED ($writer): $input, $got:"
          diff "$base.want" "$base.got" | head -n 10
          continue 2
        fi
      done
    fi
    passed=$((passed + 1))
  done
  echo $passed > "$dir/passed"
}

# The three writers side by side.
writers="StyledWriter StyledStreamWriter BuiltStyledStreamWriter"
for writer in $writers; do
  run_writer $writer "$work/$writer" "$@" > "$work/$writer.out" 2>&1 &
done
wait
passed=0 failed=0
for writer in $writers; do
  cat "$work/$writer.out"
  failed=$((failed + $(grep -c '^FAILED' "$work/$writer.out")))
  passed=$((passed + $(cat "$work/$writer/passed" 2>/dev/null || echo 0)))
done
echo "jsoncpp data tests: $passed passed, $failed failed"
[ $failed = 0 ] && [ $passed = 270 ] && exit 0
case $fp in
  exact) echo "the C library converts doubles exactly: every case must pass"; exit 1 ;;
esac
echo "C library: $fp"
cases=$(sed -n 's/^FAILED ([A-Za-z]*): .*\/\([^/ ,]*\.json\).*/\1/p' "$work"/*.out 2>/dev/null | sort -u)
expected=$(grep '\.json$' "$known" | sort)
n=$(echo "$expected" | wc -l | tr -d ' ')
if [ "$cases" = "$expected" ] && [ $failed = $((3 * n)) ] && [ $passed = $((270 - 3 * n)) ]; then
  echo "exactly the cases of the C library's inexact double conversion failed"
  exit 0
fi
echo "failures other than those of the C library's double conversion ($known)"
exit 1
