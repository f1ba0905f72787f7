#!/bin/sh
# names.sh COMPAT_DIR INCLUDE_DIR DOC CXX [CXXFLAGS]: the names of the
# compatibility headers, from their own declarations, against the manual.
#
# Each header's names are what it declares in namespace std: its
# using-declarations, and the entities it defines there (classes, aliases,
# typedefs, functions, variables, the classifications of <cmath>); a header
# that includes a library header which itself defines names in std (<new>,
# <initializer_list>) has those too. Then
#   - each header alone, compiled with CXX and CXXFLAGS (the build's C
#     library), gives every one of its names through std::;
#   - the header tables of DOC (docs/porting.md: rows that begin with the
#     headers, `<string>`, and list names in backquotes) document exactly
#     those names: per row, the names of its headers together, and every
#     header in one row.
# So a name dropped from a header, or added without a word in the manual,
# fails here.
compat=$1 inc=$2 doc=$3 cxx=$4 flags=${5-}
tmp=$(mktemp -d) || exit 1
trap 'rm -rf "$tmp"' EXIT
[ -n "${BRISK_NAMES_KEEP-}" ] && trap - EXIT && echo "kept $tmp"
fail=0

# The std names declared in the files given, one a line.
std_names() {
  awk '
    # Skip the bodies of macros, but for the classifications defined by one.
    cont { cont = /\\$/; next }
    /^#define/ { cont = /\\$/; next }
    /^namespace std \{/ { instd = 1; depth = 0; next }
    instd && depth == 0 && /^\}/ { instd = 0; next }
    instd {
      line = $0
      if (depth == 0) {
        if (match(line, /^using ::[A-Za-z_0-9]+;/)) print substr(line, 9, RLENGTH - 9)
        else if (match(line, /^BRISK_CLASSIFY\([^,]*, *[^,]*, *[A-Za-z_0-9]+/)) {
          s = substr(line, 1, RLENGTH); sub(/.*, */, "", s); print s
        }
        else if (line ~ /^template/) ;
        else if (match(line, /^using [A-Za-z_0-9]+ =/)) { s = substr(line, 7); sub(/ =.*/, "", s); print s }
        else if (line ~ /^typedef .*;/) { s = line; sub(/;.*/, "", s); sub(/.*[ *&]/, "", s); print s }
        else if (match(line, /^(class|struct|enum class|enum) [A-Za-z_0-9]+/)) {
          s = substr(line, 1, RLENGTH); sub(/.* /, "", s); print s
        }
        else if (line ~ /^extern .*;/) { s = line; sub(/;.*/, "", s); sub(/.*[ *&]/, "", s); print s }
        else if (match(line, /^[A-Za-z_][A-Za-z_0-9 :<>*&,]*[ *&][A-Za-z_0-9]+\(/)) {
          s = substr(line, 1, RLENGTH - 1); sub(/.*[ *&]/, "", s); print s
        }
      }
      gsub(/"[^"]*"/, "", line)
      n = gsub(/\{/, "{", line); m = gsub(/\}/, "}", line)
      depth += n - m
    }
  ' "$@" | sort -u
}

# A header's names: its own, and those of the library headers it includes
# that define names in std.
header_names() {
  h=$1
  files=$h
  for lib in $(sed -n 's/^#include <\(brisk\/[a-z_]*\.h\)>/\1/p' "$h"); do
    grep -q '^namespace std {' "$inc/$lib" && files="$files $inc/$lib"
  done
  # shellcheck disable=SC2086 # a list of files
  std_names $files
}

# Each header alone gives its names through std::.
for h in "$compat"/*; do
  name=$(basename "$h")
  header_names "$h" > "$tmp/$name.names"
  [ -s "$tmp/$name.names" ] || continue
  { printf '#include <%s>\n' "$name"
    sed 's/.*/using std::&;/' "$tmp/$name.names"
    printf 'int main() { return 0; }\n'
  } > "$tmp/t.cpp"
  # shellcheck disable=SC2086 # flags are a list
  if $cxx $flags -std=c++11 -nostdinc++ -fno-exceptions -fno-rtti -fsyntax-only \
      -I"$compat" -I"$inc" "$tmp/t.cpp" 2> "$tmp/err"; then
    echo "ok   <$name>: $(wc -l < "$tmp/$name.names" | tr -d ' ') names through std::"
  else
    echo "FAIL <$name> does not give its names through std::"; cat "$tmp/err"; fail=1
  fi
done

# The manual's rows: the headers of each, then its names.
awk '/^\| `</ {
  split($0, col, "|")
  hs = col[2]; ns = col[3]; out = ""
  while (match(hs, /`<[a-z_]+>`/)) { out = out substr(hs, RSTART + 2, RLENGTH - 4) " "; hs = substr(hs, RSTART + RLENGTH) }
  out = out "|"
  while (match(ns, /`[^`]+`/)) { out = out " " substr(ns, RSTART + 1, RLENGTH - 2); ns = substr(ns, RSTART + RLENGTH) }
  print out
}' "$doc" > "$tmp/rows"
[ -s "$tmp/rows" ] || { echo "FAIL: no header table in $doc"; exit 1; }

for h in "$compat"/*; do
  name=$(basename "$h")
  rows=$(awk -F'|' -v h="$name" '{ n = split($1, a, " "); for (i = 1; i <= n; i++) if (a[i] == h) c++ } END { print c + 0 }' "$tmp/rows")
  [ "$rows" = 1 ] || { echo "FAIL <$name> is in $rows rows of $doc's header tables, not one"; fail=1; }
done
while IFS='|' read -r headers names; do
  : > "$tmp/derived"
  for name in $headers; do
    if [ -f "$compat/$name" ]; then
      cat "$tmp/$name.names" >> "$tmp/derived"
    else
      echo "FAIL: $doc documents <$name>, which is no compatibility header"; fail=1
    fi
  done
  sort -u "$tmp/derived" -o "$tmp/derived"
  for n in $names; do echo "$n"; done | sort -u > "$tmp/documented"
  if cmp -s "$tmp/derived" "$tmp/documented"; then
    echo "ok   $doc documents the names of:" $headers
  else
    echo "FAIL $doc's row of" $headers "differs from the headers' names:"
    comm -23 "$tmp/derived" "$tmp/documented" | sed 's/^/  undocumented: /'
    comm -13 "$tmp/derived" "$tmp/documented" | sed 's/^/  not declared: /'
    fail=1
  fi
done < "$tmp/rows"
exit $fail
