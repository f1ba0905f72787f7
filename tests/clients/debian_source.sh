# Sourced by the client scripts: fetches a client's source from Debian's
# source package once, into a cache directory, and fails loudly when it
# cannot be had. The caller sets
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

# The toolchain file a built libbrisk tree was configured with (empty for
# the host's compiler); stops on a directory that is no built tree.
toolchain_of() {
  [ -f "$1/CMakeCache.txt" ] && [ -f "$1/libbrisk.so" ] ||
    { echo "$name: $1 is no built libbrisk tree" >&2; exit 2; }
  sed -n 's/^CMAKE_TOOLCHAIN_FILE:[A-Z]*=//p' "$1/CMakeCache.txt"
}
