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

name=pugixml package=pugixml version=1.13
cache=${BRISK_PUGIXML_CACHE:-build/clients}
case $cache in /*) ;; *) cache=$root/$cache ;; esac
src=$cache/pugixml-$version
tarball=pugixml_$version.orig.tar.gz
. tests/clients/client.sh
# Debian's own patch touches only the manual's HTML.
fetch_source "$src" src/pugixml.cpp

for build in "$@"; do
  run_client "$build" 's/^Success: /pugixml: /p; s/^FAILURE: /pugixml: /p
    s/^C library: /pugixml: C library /p; s/^exactly /pugixml: exactly /p
    s/^.* needs: /pugixml needs: /p' -DPUGIXML_SOURCE="$src"
done
exit $status
