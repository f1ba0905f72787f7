#!/bin/sh
# check.sh NM READELF LIB SIZE_CODE LISTDIR [sanitized]
# The library's dynamic symbols (an archive's: those of default visibility
# that its objects define) are exactly those of LISTDIR/*.syms (with
# @z@ standing for the mangling of size_t, @w1@ and @w3@ for one and three
# pointer widths in bytes, as in the names of this-adjusting thunks), and it
# needs only the C library.
nm=$1 readelf=$2 lib=$3 z=$4 dir=$5 sanitized=$6
case $z in m) w=8 ;; *) w=4 ;; esac
tmp=$(mktemp -d) || exit 1
trap 'rm -rf "$tmp"' EXIT
cat "$dir"/*.syms | sed -e 's/#.*//' -e 's/[[:space:]]*$//' -e '/^$/d' -e "s/@z@/$z/g" \
  -e "s/@w1@/$w/g" -e "s/@w3@/$((3 * w))/g" | sort -u > "$tmp/want"
case $lib in
  *.a) # An archive: what its objects define with default visibility; it
    # needs nothing at run time. Where a static program must take the C
    # library's usable-size query (musl), the archive refers to
    # malloc_usable_size instead of defining it.
    "$readelf" -sW "$lib" | awk -v out="$tmp/refs" '$1 ~ /^[0-9]+:$/ && $6 == "DEFAULT" &&
        ($5 == "GLOBAL" || $5 == "WEAK") { if ($7 == "UND") print $NF > out; else print $NF }' |
      sort -u > "$tmp/have"
    if ! grep -qx malloc_usable_size "$tmp/have" && grep -qx malloc_usable_size "$tmp/refs"; then
      echo "malloc_usable_size: the C library's"
      echo malloc_usable_size | sort -u -o "$tmp/have" - "$tmp/have"
    fi
    archive=1 ;;
  *) # A sanitizer adds its own bookkeeping symbols.
    "$nm" -D --defined-only "$lib" | awk '{print $NF}' | grep -v '^__odr_asan' | sort -u > "$tmp/have"
    archive= ;;
esac
fail=0
if ! cmp -s "$tmp/want" "$tmp/have"; then
  echo "exported symbols differ (< listed only, > exported only):"
  diff "$tmp/want" "$tmp/have" | grep '^[<>]'
  fail=1
fi
if [ -z "$sanitized$archive" ]; then
  "$readelf" -d "$lib" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' > "$tmp/needed"
  if grep -v '^libc\.so' "$tmp/needed"; then
    echo "needs more than the C library"; fail=1
  fi
  [ -s "$tmp/needed" ] || { echo "no NEEDED entry read"; fail=1; }
fi
if [ -n "$archive" ]; then
  needs="nothing (an archive)"
else
  needs=$(tr '\n' ' ' 2>/dev/null < "$tmp/needed")
fi
[ $fail = 0 ] && echo "$(wc -l < "$tmp/want") symbols as listed; needs: $needs"
exit $fail
