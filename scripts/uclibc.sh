#!/bin/sh
# Builds the uClibc-ng sysroot of the mipsel-uclibc preset from a source
# tarball with Debian's mipsel cross compiler (no registry packages uClibc-ng).
#   BRISK_UCLIBC_TARBALL  source tarball (the last ../shared/uclibc-ng/*.tar.xz by
#                         name, beside this tree or, in a clone of a tree on this
#                         machine, beside that one)
#   BRISK_UCLIBC_SYSROOT  where the sysroot goes (build/uclibc-sysroot)
#   BRISK_JOBS            parallel make jobs (nproc)
# Relative paths are taken from the top of the source tree, as the toolchain
# file takes them. Built once: a sysroot already made by this script from a
# tarball of the same name is kept, and so is any finished one when there is
# no tarball at all. Without either, says how to supply a tarball and exits
# with status 77, so that a caller can skip the preset.
set -eu
cd "$(dirname "$0")/.."
root=$PWD

abs() { case $1 in /*) echo "$1" ;; *) echo "$root/$1" ;; esac; }
sysroot=$(abs "${BRISK_UCLIBC_SYSROOT:-build/uclibc-sysroot}")
if [ -n "${BRISK_UCLIBC_TARBALL:-}" ]; then
  tarball=$(abs "$BRISK_UCLIBC_TARBALL")
else
  # A clone (git clone /path/to/tree) has no ../shared of its own.
  origin=$(git config --get remote.origin.url 2>/dev/null || true)
  case $origin in /*) ;; *) origin= ;; esac
  tarball=
  for dir in "$root/../shared/uclibc-ng" ${origin:+"$origin/../shared/uclibc-ng"}; do
    tarball=$(ls "$dir"/*.tar.xz 2>/dev/null | sort | tail -n 1)
    [ -z "$tarball" ] || break
  done
fi
stamp=$sysroot/.uclibc-tarball

if [ -f "$stamp" ]; then
  if [ ! -f "$tarball" ] || [ "$(cat "$stamp")" = "${tarball##*/}" ]; then
    exit 0
  fi
fi
if [ ! -f "$tarball" ]; then
  cat >&2 <<EOF
uclibc.sh: no uClibc-ng source tarball${tarball:+ at $tarball}.
Supply one, unpacking to a single top directory (a release from
https://downloads.uclibc-ng.org/releases/, or 'git archive --prefix=uclibc-ng/'
of a checkout, compressed with xz): put it at $(dirname "$root")/shared/uclibc-ng/<name>.tar.xz
or name it in BRISK_UCLIBC_TARBALL. The mipsel-uclibc preset needs it.
EOF
  exit 77
fi
# A directory this script did not make is never replaced.
if [ -e "$sysroot" ] && [ ! -f "$stamp" ] && [ -n "$(ls -A "$sysroot")" ]; then
  echo "uclibc.sh: $sysroot exists and is no sysroot of this script; remove it or set BRISK_UCLIBC_SYSROOT" >&2
  exit 1
fi

cross=mipsel-linux-gnu-
# Kernel headers for building uClibc-ng and for its users.
kernel=/usr/mipsel-linux-gnu/include
command -v ${cross}gcc >/dev/null 2>&1 || {
  echo "uclibc.sh: ${cross}gcc not found: apt-get install g++-mipsel-linux-gnu" >&2; exit 1; }
[ -f $kernel/linux/version.h ] || {
  echo "uclibc.sh: no kernel headers in $kernel: apt-get install linux-libc-dev-mipsel-cross" >&2; exit 1; }
for tool in make gcc tar xz; do
  command -v $tool >/dev/null 2>&1 || { echo "uclibc.sh: $tool not found" >&2; exit 1; }
done

work=$sysroot.work
rm -rf "$work" "$sysroot.new"
mkdir -p "$work/src"
log=$work/build.log
echo "uclibc.sh: building uClibc-ng from ${tarball##*/} into $sysroot (log: $log)"
tar -xJf "$tarball" -C "$work/src" --strip-components=1
cd "$work/src"

# set NAME VALUE: one line for NAME in .config, "n" for not set.
set_option() {
  sed -i -e "/^$1=/d" -e "/^# $1 is not set\$/d" .config
  if [ "$2" = n ]; then echo "# $1 is not set"; else echo "$1=$2"; fi >> .config
}
make ARCH=mips defconfig > "$log" 2>&1
set_option ARCH_WANTS_BIG_ENDIAN n
set_option ARCH_BIG_ENDIAN n
set_option ARCH_WANTS_LITTLE_ENDIAN y
set_option ARCH_LITTLE_ENDIAN y
set_option KERNEL_HEADERS "\"$kernel\""
set_option CROSS_COMPILER_PREFIX "\"$cross\""
# What a C++ runtime and its users need beyond the default configuration.
set_option HAS_NO_THREADS n
set_option UCLIBC_HAS_THREADS_NATIVE y
set_option UCLIBC_HAS_TLS y
set_option UCLIBC_HAS_IPV6 y
set_option DO_C99_MATH y
set_option UCLIBC_HAS_WCHAR y
yes "" | make ARCH=mips oldconfig >> "$log" 2>&1
# oldconfig drops what it cannot satisfy without a word.
for want in ARCH_LITTLE_ENDIAN=y UCLIBC_HAS_THREADS_NATIVE=y UCLIBC_HAS_TLS=y \
            UCLIBC_HAS_IPV6=y DO_C99_MATH=y UCLIBC_HAS_WCHAR=y MALLOC_STANDARD=y; do
  grep -qx "$want" .config || { echo "uclibc.sh: configuration lacks $want" >&2; exit 1; }
done

if ! make ARCH=mips -j "${BRISK_JOBS:-$(nproc)}" >> "$log" 2>&1 ||
   ! make ARCH=mips PREFIX="$sysroot.new" install >> "$log" 2>&1; then
  tail -n 30 "$log" >&2
  echo "uclibc.sh: build failed, see $log" >&2
  exit 1
fi
# The install holds no kernel headers; its own include their linux/ and asm/.
tree=$sysroot.new/usr/mips-linux-uclibc
for d in linux asm asm-generic; do
  cp -R "$kernel/$d" "$tree/usr/include/"
done
[ -f "$tree/lib/ld-uClibc.so.0" ] && [ -f "$tree/usr/lib/libc.so" ] &&
  [ -f "$tree/usr/lib/Scrt1.o" ] || { echo "uclibc.sh: install incomplete in $tree" >&2; exit 1; }

echo "${tarball##*/}" > "$sysroot.new/.uclibc-tarball"
cd "$root"
rm -rf "$sysroot"
mv "$sysroot.new" "$sysroot"
rm -rf "$work"
echo "uclibc.sh: sysroot ready: $sysroot"
