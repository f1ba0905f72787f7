#!/bin/sh
# wordcount.sh COMMAND...: runs the example on fixed inputs, checks its output.
fail=0
run() {
  input=$1 want=$2
  shift 2
  got=$(printf "$input" | "$@")
  if [ "$got" != "$want" ]; then
    echo "input: $input"; echo "want:  $want"; echo "got:   $got"; fail=1
  fi
}
cmd="$*"
run 'one two three\n\n  four\tfive  \nsix' \
    '      4       6      32   longest: line 1 (13 characters)' $cmd
run '' '      0       0       0' $cmd
run 'a\nbb\nccc\n' '      3       3       9   longest: line 3 (3 characters)' $cmd
[ $fail = 0 ] && echo "wordcount: all cases as expected"
exit $fail
