#!/bin/sh
# jsoncpp.sh BUILD_DIR...: a real client of the compatibility headers.
# jsoncpp 1.9.5, from Debian's source package, is built with exceptions off
# (JSON_USE_EXCEPTION=0) against the libbrisk of each BUILD_DIR (a
# configured and built tree of this project; its toolchain file picks the
# compiler and the emulator), and its own tests run there, under qemu-user
# for a MIPS build: the unit tests of src/test_lib_json and the data tests
# of test/data and test/jsonchecker through src/jsontestrunner. The source
# is fetched once into BRISK_JSONCPP_CACHE (default: BRISK_PUGIXML_CACHE's
# directory, else build/clients); without it the run fails and says so.
# Where the C library converts doubles inexactly (uClibc-ng), exactly the
# tests and cases of tests/clients/jsoncpp/inexact_doubles.txt may fail.
#
# jsoncpp's library sources and headers are used unchanged. Three test
# sources catch exceptions outside jsoncpp's JSON_USE_EXCEPTION guards;
# this script adapts exactly those lines, in copies:
#   test_lib_json/main.cpp   two checks that a call throws, outside the
#                            guards: CharReaderTest/parseWithStackLimit's
#                            parse past the stack limit and
#                            IteratorTest/constness's iterator made of a
#                            const value; without exceptions each stops
#                            the process, so the two lines of each check
#                            go;
#   test_lib_json/fuzz.cpp   try { parse } catch (Json::Exception const&) {}
#                            becomes a plain block (there is no
#                            Json::Exception without exceptions);
#   jsontestrunner/main.cpp  main's try { ... } catch (std::exception&) {...}
#                            becomes a block and a block never entered.
set -eu
cd "$(dirname "$0")/../.."
root=$PWD
[ $# -gt 0 ] || { echo "usage: $0 BUILD_DIR..." >&2; exit 2; }

name=jsoncpp package=libjsoncpp version=1.9.5
cache=${BRISK_JSONCPP_CACHE:-${BRISK_PUGIXML_CACHE:-build/clients}}
case $cache in /*) ;; *) cache=$root/$cache ;; esac
src=$cache/jsoncpp-$version
tarball=libjsoncpp_$version.orig.tar.gz
. tests/clients/client.sh
# Debian applies no patch of its own.
fetch_source "$src" src/lib_json/json_value.cpp

adapt() {
  mkdir -p "$(dirname "$adapted/$1")"
  sed "$2" "$src/src/$1" > "$adapted/$1"
  if cmp -s "$src/src/$1" "$adapted/$1"; then
    echo "jsoncpp: the adaptation of $1 no longer applies" >&2
    exit 1
  fi
}

for build in "$@"; do
  case $build in /*) ;; *) build=$root/$build ;; esac
  adapted=$build/clients/jsoncpp/adapted
  adapt test_lib_json/main.cpp '/^ *JSONTEST_ASSERT_THROWS($/{N;d}'
  adapt test_lib_json/fuzz.cpp 's/^  try {$/  {/; s/^  } catch (Json::Exception const&) {$/  } {/'
  adapt jsontestrunner/main.cpp \
    's/^  try {$/  {/; s/^  } catch (const std::exception& e) {$/  } if (false) { const std::exception e;/'
  run_client "$build" 's/^All /jsoncpp: all /p; s/^[0-9]*\/[0-9]* tests passed/jsoncpp: &/p
    s/^jsoncpp data tests: /jsoncpp: data tests: /p; s/^C library: /jsoncpp: C library /p
    s/^exactly /jsoncpp: exactly /p; s/^.* needs: /jsoncpp needs: /p' \
    -DJSONCPP_SOURCE="$src" -DJSONCPP_ADAPTED="$adapted"
done
exit $status
