# Sourced by the client scripts. fetch_source fetches a client's source
# from Debian's source package once, into a cache directory, and fails
# loudly when it cannot be had; run_client builds the client against one
# libbrisk build and runs its tests. The caller sets
#   name     the client, for the messages (pugixml)
#   package  Debian's source package (pugixml, libjsoncpp)
#   version  the upstream version (1.13)
#   cache    the cache directory, absolute
#   tarball  the upstream tarball apt-get source leaves there
# and calls fetch_source SRC TESTFILE: SRC is the unpacked tree, complete
# when it holds TESTFILE.

unfetchable() {
  echo "$name: cannot fetch the source of $name $version ($*);" >&2
  echo "$name: it comes from Debian's source package (apt-get source $package=$version-*)," >&2
  echo "$name: or put $tarball into $cache by hand" >&2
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
  echo "$name: added deb-src entries for Debian's archive:" $(ls $list $sources 2>/dev/null)
}

# The Debian revision of the version, as the configured suites offer it.
revision() {
  apt-cache showsrc "$package" 2>/dev/null | sed -n "s/^Version: \($version-.*\)/\1/p" | head -n 1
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
      echo "$name: apt has no deb-src entry; as root this script adds one" >&2
    fi
  fi
  [ -n "$rev" ] || unfetchable "apt knows no source package $package $version"
  (cd "$cache" && apt-get source --download-only -qq "$package=$rev" >/dev/null 2>&1) ||
    unfetchable "apt-get source $package=$rev failed"
}

# The upstream release as Debian ships it, unpacked once.
fetch_source() {
  if [ ! -f "$1/$2" ]; then
    [ -f "$cache/$tarball" ] || fetch
    [ -f "$cache/$tarball" ] || unfetchable "no $tarball after apt-get source"
    rm -rf "$1.tmp"
    mkdir -p "$1.tmp"
    tar -xzf "$cache/$tarball" -C "$1.tmp" --strip-components=1
    mv "$1.tmp" "$1"
  fi
}

# run_client BUILD SUMMARY [-DVAR=VALUE...]: configures tests/clients/$name
# with the toolchain file of the built libbrisk tree BUILD (its compiler
# and its emulator) into BUILD/clients/$name, builds it with BRISK_JOBS
# jobs and runs its tests; the lines of their log that the sed script
# SUMMARY picks are the report. A failed build stops the script; failed
# tests set status to 1.
run_client() {
  build=$1 summary=$2
  shift 2
  case $build in /*) ;; *) build=$root/$build ;; esac
  [ -f "$build/CMakeCache.txt" ] && [ -f "$build/libbrisk.so" ] ||
    { echo "$name: $build is no built libbrisk tree" >&2; exit 2; }
  toolchain=$(sed -n 's/^CMAKE_TOOLCHAIN_FILE:[A-Z]*=//p' "$build/CMakeCache.txt")
  out=$build/clients/$name
  mkdir -p "$out"
  echo "=== $name on $(basename "$build")"
  cmake -S "tests/clients/$name" -B "$out" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    ${toolchain:+-DCMAKE_TOOLCHAIN_FILE="$toolchain"} \
    -DBRISK_SOURCE="$root" -DBRISK_BUILD="$build" "$@" > "$out.log" 2>&1 &&
    cmake --build "$out" -j "${BRISK_JOBS:-4}" >> "$out.log" 2>&1 ||
    { tail -n 40 "$out.log"; echo "$name: the build failed (all of it in $out.log)" >&2; exit 1; }
  if (cd "$out" && ctest -j "${BRISK_JOBS:-4}" --output-on-failure > "$out.ctest" 2>&1); then
    sed -n "$summary" "$out/Testing/Temporary/LastTest.log"
  else
    cat "$out.ctest"
    status=1
  fi
}
status=0
