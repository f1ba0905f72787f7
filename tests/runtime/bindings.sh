#!/bin/sh
# bindings.sh NM READELF LIB LIST...
# Of the symbols libbrisk.so defines, the ones it binds at run time (named
# by a dynamic relocation, or, on MIPS, by a global GOT entry) are only
# those the lists (cmake/interposable.list, cmake/copied_data.list) name:
# each costs every program a lookup at load. Among them must be the
# usable-size query and the objects a program may hold a copy of, which the
# library must reach there. Its one weak reference is the C library's
# __cxa_finalize, which the start files call at unload: any other is looked
# up at every start, through every object, mostly in vain.
nm=$1 readelf=$2 lib=$3
shift 3
tmp=$(mktemp -d) || exit 1
trap 'rm -rf "$tmp"' EXIT

# The lists' names: lines of one name and a semicolon (comments start with
# a slash or a star).
cat "$@" | sed -n 's/^[[:space:]]*\([A-Za-z_][A-Za-z0-9_]*\);[[:space:]]*$/\1/p' | sort -u > "$tmp/listed"
"$nm" -D --defined-only "$lib" | awk '{ sub(/@.*/, "", $NF); print $NF }' | sort -u > "$tmp/defined"
{
  "$readelf" -rW "$lib" | awk '$1 ~ /^[0-9a-f]+$/ && NF >= 5 { sub(/@.*/, "", $5); print $5 }'
  "$readelf" -AW "$lib" 2>/dev/null |
    awk '/Global entries:/ { g = 1; next } /^ *$/ { g = 0 } g && $1 ~ /^[0-9a-f]+$/ { print $NF }'
} | sort -u > "$tmp/named"
comm -12 "$tmp/named" "$tmp/defined" > "$tmp/bound"

fail=0
if comm -23 "$tmp/bound" "$tmp/listed" | grep .; then
  echo "^ defined in the library but bound at run time, not listed in $*"
  fail=1
fi
weak=$("$nm" -D --undefined-only "$lib" | awk '$1 == "w" || $1 == "v" { sub(/@.*/, "", $2); print $2 }' |
  grep -vx __cxa_finalize)
if [ -n "$weak" ]; then
  echo "weak references left to the loader:" $weak
  fail=1
fi
for s in malloc_usable_size cin cout cerr eAbortCause; do
  grep -qx "$s" "$tmp/bound" || { echo "$s: the library binds it to its own definition"; fail=1; }
done
[ $fail = 0 ] && echo "bound at run time: $(tr '\n' ' ' < "$tmp/bound")"
exit $fail
