# Sourced by run.sh and static.sh, which set src, gen, toolchain, readelf,
# cc, cxx and tmp, and by compat/install.sh (which needs no cc: it does not
# call configure).
fail() { echo "FAIL: $*"; exit 1; }
quiet() { "$@" > "$tmp/log" 2>&1 || { cat "$tmp/log"; fail "$*"; }; }
configure() { # configure SRC BIN ARGS...
  s=$1 b=$2; shift 2
  cmake -S "$s" -B "$b" -G "$gen" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DCMAKE_C_COMPILER="$cc" -DCMAKE_CXX_COMPILER="$cxx" "$@"
}
# The NEEDED entries of a program, sorted, each followed by a space.
needed() { "$readelf" -d "$1" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' | sort | tr '\n' ' '; }
# runs WHAT EXE EMULATOR...: the program runs and says the consumer's line.
runs() {
  what=$1 exe=$2; shift 2
  [ -x "$exe" ] || fail "$what: no program built"
  out=$("$@" "$exe") || fail "$what: exit status $?"
  [ "$out" = "hello, brisk from 2001:db8::1" ] || fail "$what: printed '$out'"
}
# The regular files under a directory, relative to it, sorted.
files() { (cd "$1" && find . -type f | sed 's|^\./||' | LC_ALL=C sort); }
