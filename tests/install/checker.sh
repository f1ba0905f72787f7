#!/bin/sh
# checker.sh SRC LIBBRISK READELF CXX CXXFLAGS
# scripts/brisk-check on an image tree: libbrisk.so, a program built against
# it with its flags, and a stray one built against the GNU C++ library's
# headers and linked with the compiler driver beside libbrisk, with the GNU
# C++ library and GCC's unwinder copied from the toolchain into the tree. The
# checker must name the stray program, what it needs and the entry points
# that libbrisk.so and libstdc++.so.6 both define, and pass the clean one.
set -u
src=$1 libbrisk=$2 readelf=$3 cxx=$4 cxxflags=$5
tmp=$(mktemp -d) || exit 1
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
quiet() { "$@" > "$tmp/log" 2>&1 || { cat "$tmp/log"; fail "$*"; }; }
tree=$tmp/image
mkdir -p "$tree/usr/bin" "$tree/usr/lib" "$tree/lib"
cp "$libbrisk" "$tree/usr/lib/libbrisk.so"
check="env READELF=$readelf sh $src/scripts/brisk-check"

printf '%s\n' '#include <brisk/iostream.h>' 'int main() { cout << "clean" << endl; return 0; }' > "$tmp/clean.cpp"
# The mistake: the GNU C++ library's headers, exceptions, the g++ driver.
printf '%s\n' '#include <new>' '#include <cstdio>' \
  'int main() { try { int* p = new int(1); std::printf("%d\n", *p); delete p; } catch (...) { return 1; } return 0; }' \
  > "$tmp/stray.cpp"
# shellcheck disable=SC2086 # the flags are lists
quiet "$cxx" $cxxflags -fno-exceptions -fno-rtti -nostdinc++ -fcheck-new -I"$src/include" "$tmp/clean.cpp" \
  -o "$tree/usr/bin/clean" -nodefaultlibs -L"$tree/usr/lib" -lbrisk -lc -lgcc
# (For a C library the compiler driver was not built for, libbrisk.so's own
# references stay unresolved: the program is read, never run.)
quiet "$cxx" -fexceptions "$tmp/stray.cpp" -o "$tree/usr/bin/stray" -Wl,--no-as-needed \
  -Wl,--allow-shlib-undefined -L"$tree/usr/lib" -lbrisk
for lib in libstdc++.so.6 libgcc_s.so.1; do
  from=$("$cxx" -print-file-name=$lib)
  [ -f "$from" ] || fail "no $lib beside $cxx"
  cp -L "$from" "$tree/usr/lib/$lib"
done

# The clean program alone, its libraries looked up in the tree.
$check --root "$tree" "$tree/usr/bin/clean" > "$tmp/clean.out" 2>&1 ||
  { cat "$tmp/clean.out"; fail "brisk-check named something in the clean program"; }
grep -qx 'brisk-check: 1 objects read, 0 findings' "$tmp/clean.out" || { cat "$tmp/clean.out"; fail "clean program: summary"; }
echo "ok   clean program: $(tail -n 1 "$tmp/clean.out")"

# The whole tree.
$check "$tree" > "$tmp/tree.out" 2>&1 && { cat "$tmp/tree.out"; fail "brisk-check passed a tree with the GNU C++ library beside libbrisk"; }
for want in \
  'brisk-check: usr/bin/stray needs libstdc++.so.6 (the GNU C++ library) beside libbrisk.so: built against that library' \
  'brisk-check: usr/bin/stray needs libgcc_s.so.1 (GCC.s unwinder) beside libbrisk.so' \
  'brisk-check: usr/bin/stray loads C++ runtime entry points twice, from libbrisk.so and libstdc++.so.6: .*operator new' \
  'brisk-check: usr/lib/libstdc++.so.6 needs libgcc_s.so.1 (GCC.s unwinder)'; do
  grep -q -- "^$want" "$tmp/tree.out" || { cat "$tmp/tree.out"; fail "brisk-check did not say: $want"; }
done
if grep -q 'usr/bin/clean\|usr/lib/libbrisk.so' "$tmp/tree.out"; then
  cat "$tmp/tree.out"; fail "brisk-check named an object that brings no other C++ runtime"
fi
echo "ok   tree: $(grep -c '^brisk-check: usr/' "$tmp/tree.out") findings, the stray program and libstdc++.so.6 named; $(tail -n 1 "$tmp/tree.out")"
