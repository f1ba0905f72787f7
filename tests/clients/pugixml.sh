#!/bin/sh
# pugixml.sh BUILD_DIR...: a real client of the compatibility headers.
# pugixml 1.13, from Debian's source package, is built with its own test
# harness against the libbrisk of each BUILD_DIR (a configured and built
# tree of this project; its toolchain file picks the compiler and the
# emulator), and all 846 of its tests run there, under qemu-user for a MIPS
# build. The source is fetched once into BRISK_PUGIXML_CACHE (default
# build/clients). apt-get source needs a deb-src entry beside Debian's deb
# one: run as root, this adds one when it is missing. When the source cannot
# be had, the run fails and says so.
set -eu
cd "$(dirname "$0")/../.."
root=$PWD
[ $# -gt 0 ] || { echo "usage: $0 BUILD_DIR..." >&2; exit 2; }

version=1.13
cache=${BRISK_PUGIXML_CACHE:-build/clients}
case $cache in /*) ;; *) cache=$root/$cache ;; esac
src=$cache/pugixml-$version
tarball=pugixml_$version.orig.tar.gz

unfetchable() {
  echo "pugixml: cannot fetch the source of pugixml $version ($*);" >&2
  echo "pugixml: it comes from Debian's source package (apt-get source pugixml=$version-*)," >&2
  echo "pugixml: or put $tarball into $cache by hand" >&2
  exit 1
}

# deb-src twins of the deb entries of Debian's own archive, in a file of
# our own (one-line and deb822 sources alike).
add_deb_src() {
  list=/etc/apt/sources.list.d/brisk-deb-src.list
  sources=/etc/apt/sources.list.d/brisk-deb-src.sources
  : > $list.new
  [ -f /etc/apt/sources.list ] &&
    sed -n 's/^deb \(.*debian.*\)/deb-src \1/p' /etc/apt/sources.list >> $list.new
  : > $sources.new
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] && [ "$f" != $sources ] || continue
    # Each stanza whose Types has deb but not deb-src, as a deb-src one.
    awk 'BEGIN { RS = ""; ORS = "\n\n" }
         /(^|\n)Types:[^\n]*(^|[ \t])deb([ \t]|\n|$)/ && !/(^|\n)Types:[^\n]*deb-src/ &&
         /(^|\n)URIs:[^\n]*debian/ {
           sub(/(^|\n)Types:[^\n]*/, "\nTypes: deb-src"); sub(/^\n/, ""); print }' \
      "$f" >> $sources.new
  done
  for f in $list $sources; do
    if [ -s $f.new ]; then mv $f.new $f; else rm -f $f.new; fi
  done
  [ -f $list ] || [ -f $sources ] || return 1
  echo "pugixml: added deb-src entries for Debian's archive:" $(ls $list $sources 2>/dev/null)
}

# The Debian revision of the version, as the configured suites offer it.
revision() {
  apt-cache showsrc pugixml 2>/dev/null | sed -n "s/^Version: \($version-.*\)/\1/p" | head -n 1
}

fetch() {
  mkdir -p "$cache"
  command -v apt-get >/dev/null 2>&1 || unfetchable "no apt-get"
  rev=$(revision)
  if [ -z "$rev" ]; then
    if [ "$(id -u)" = 0 ]; then
      add_deb_src || unfetchable "no Debian archive among the apt sources"
      apt-get update -qq || unfetchable "apt-get update failed"
      rev=$(revision)
    else
      echo "pugixml: apt has no deb-src entry; as root this script adds one" >&2
    fi
  fi
  [ -n "$rev" ] || unfetchable "apt knows no source package pugixml $version"
  (cd "$cache" && apt-get source --download-only -qq "pugixml=$rev" >/dev/null 2>&1) ||
    unfetchable "apt-get source pugixml=$rev failed"
}

if [ ! -f "$src/src/pugixml.cpp" ]; then
  [ -f "$cache/$tarball" ] || fetch
  [ -f "$cache/$tarball" ] || unfetchable "no $tarball after apt-get source"
  # The upstream release as Debian ships it; Debian's own patch touches only
  # the manual's HTML.
  rm -rf "$src.tmp"
  mkdir -p "$src.tmp"
  tar -xzf "$cache/$tarball" -C "$src.tmp" --strip-components=1
  mv "$src.tmp" "$src"
fi

jobs=${BRISK_JOBS:-4}
status=0
for build in "$@"; do
  case $build in /*) ;; *) build=$root/$build ;; esac
  [ -f "$build/CMakeCache.txt" ] && [ -f "$build/libbrisk.so" ] ||
    { echo "pugixml: $build is no built libbrisk tree" >&2; exit 2; }
  toolchain=$(sed -n 's/^CMAKE_TOOLCHAIN_FILE:[A-Z]*=//p' "$build/CMakeCache.txt")
  out=$build/clients/pugixml
  mkdir -p "$out"
  echo "=== pugixml on $(basename "$build")"
  cmake -S tests/clients/pugixml -B "$out" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    ${toolchain:+-DCMAKE_TOOLCHAIN_FILE="$toolchain"} \
    -DPUGIXML_SOURCE="$src" -DBRISK_SOURCE="$root" -DBRISK_BUILD="$build" > "$out.log" 2>&1 &&
    cmake --build "$out" -j "$jobs" >> "$out.log" 2>&1 ||
    { tail -n 40 "$out.log"; echo "pugixml: the build failed (all of it in $out.log)" >&2; exit 1; }
  if (cd "$out" && ctest --output-on-failure > "$out.ctest" 2>&1); then
    sed -n 's/^Success: /pugixml: /p; s/^FAILURE: /pugixml: /p; s/^C library: /pugixml: C library /p
            s/^exactly /pugixml: exactly /p; s/^.* needs: /pugixml needs: /p' \
      "$out/Testing/Temporary/LastTest.log"
  else
    cat "$out.ctest"
    status=1
  fi
done
exit $status
