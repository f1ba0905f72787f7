#!/bin/sh
# align_refusal.sh INCLUDE_DIR CXX [CXXFLAGS]: the containers whose elements
# start or follow a malloc block refuse, at compile time and with a message
# naming the limit, an element type that needs more alignment than that
# block gives; types within the limit compile. Each case is a header, the
# text the error must hold (- = must compile) and a statement. W needs
# twice malloc's alignment (two words), P twice a pointer's, M malloc's
# exactly.
inc=$1 cxx=$2 flags=${3-}
limit='more alignment than [a-z ]*(2 \* sizeof(size_t))'
cases="vector|malloc's, 2 \* sizeof(size_t), for vector|vector<W> v; v.push_back(W());
vector|malloc's, 2 \* sizeof(size_t), for vector|vector<W> v; (void)v.size();
deque|deque elements need $limit|deque<W> d; d.push_back(W());
svector|svector elements follow a pointer-sized word|svector<P> s; s.push_back(P());
map|values need $limit|map<int, W> m; m[1];
vector|-|vector<M> v; v.push_back(M()); vector<long double> l(1);
deque|-|deque<M> d; d.push_back(M());
vector|-|struct node { vector<node> kids; }; node n; n.kids.emplace_back();"
tmp=$(mktemp -d) || exit 1
trap 'rm -rf "$tmp"' EXIT
fail=0
printf '%s\n' "$cases" > "$tmp/cases"
while IFS='|' read -r header want code; do
  cat > "$tmp/t.cpp" <<CODE
#include <brisk/$header.h>
struct alignas(4 * sizeof(size_t)) W { char c; };
struct alignas(2 * sizeof(void*)) P { char c; };
struct alignas(2 * sizeof(size_t)) M { char c; };
int main() {
$code
return 0;
}
CODE
  # shellcheck disable=SC2086 # flags are a list
  if $cxx $flags -std=c++17 -nostdinc++ -fno-exceptions -fno-rtti -fsyntax-only -I"$inc" \
      "$tmp/t.cpp" 2> "$tmp/err"; then
    if [ "$want" = - ]; then echo "ok   compiles: $code"
    else echo "FAIL compiles: $code"; fail=1; fi
  elif [ "$want" = - ]; then
    echo "FAIL does not compile: $code"; cat "$tmp/err"; fail=1
  elif grep -q "$want" "$tmp/err"; then
    echo "ok   refused: $code"
  else
    echo "FAIL refused without '$want': $code"; cat "$tmp/err"; fail=1
  fi
done < "$tmp/cases"
exit $fail
