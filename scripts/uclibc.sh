#!/bin/sh
# Builds the uClibc-ng sysroot of the mipsel-uclibc preset from a source
# tarball with Debian's mipsel cross compiler (no registry packages uClibc-ng),
# laid out as a board's root (/lib, /usr/lib, /usr/include), whose loader
# searches /lib and /usr/lib; and beside it GCC's unwinder (libgcc_eh.a)
# built against it from Debian's gcc-<major>-source, as static programs with
# threads need it (the cross compiler's own is built against glibc and calls
# glibc's _dl_find_object).
#   BRISK_UCLIBC_TARBALL  source tarball (the last ../shared/uclibc-ng/*.tar.xz by
#                         name, beside this tree or, in a clone of a tree on this
#                         machine, beside that one)
#   BRISK_GCC_SOURCE      GCC source tarball (the one of an installed
#                         gcc-<major>-source, else that package fetched with
#                         apt-get download)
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
# What the stamp says besides the tarball's name: a sysroot of another
# layout or without the unwinder is built again.
layout="board root, no loader cache, libgcc_eh"

if [ -f "$stamp" ]; then
  if [ ! -f "$tarball" ] || [ "$(cat "$stamp")" = "${tarball##*/} ($layout)" ]; then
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

# GCC's unwinder, from the source of the cross compiler's major version.
major=$(${cross}gcc -dumpversion | cut -d. -f1)
gcc_source=${BRISK_GCC_SOURCE:+$(abs "$BRISK_GCC_SOURCE")}
[ -n "$gcc_source" ] || gcc_source=$(ls /usr/src/gcc-$major/gcc-*.tar.xz 2>/dev/null | head -n 1)

work=$sysroot.work
rm -rf "$work" "$sysroot.new"
mkdir -p "$work/src"
log=$work/build.log
echo "uclibc.sh: building uClibc-ng from ${tarball##*/} into $sysroot (log: $log)"
if [ -z "$gcc_source" ]; then
  # Unpacked here, not installed: the package needs nothing else.
  (cd "$work" && apt-get download "gcc-$major-source" >> "$log" 2>&1 &&
     dpkg-deb -x gcc-$major-source_*.deb deb) ||
    { echo "uclibc.sh: no GCC source: apt-get download gcc-$major-source failed (see $log); install gcc-$major-source or name its tarball in BRISK_GCC_SOURCE" >&2; exit 1; }
  gcc_source=$(ls "$work"/deb/usr/src/gcc-$major/gcc-*.tar.xz | head -n 1)
fi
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
# A board's layout: the loader searches /lib and /usr/lib. It reads no
# /etc/ld.so.cache (under qemu-user, with no such file in the target root,
# that would be the build machine's, of glibc's format), and still follows
# RUNPATH, which the cache option otherwise brings.
set_option RUNTIME_PREFIX '"/"'
set_option DEVEL_PREFIX '"/usr/"'
set_option LDSO_CACHE_SUPPORT n
set_option LDSO_RUNPATH y
# What a C++ runtime and its users need beyond the default configuration.
set_option HAS_NO_THREADS n
set_option UCLIBC_HAS_THREADS_NATIVE y
set_option UCLIBC_HAS_TLS y
set_option UCLIBC_HAS_IPV6 y
set_option DO_C99_MATH y
set_option UCLIBC_HAS_WCHAR y
yes "" | make ARCH=mips oldconfig >> "$log" 2>&1
# oldconfig drops what it cannot satisfy without a word.
for want in ARCH_LITTLE_ENDIAN=y RUNTIME_PREFIX='"/"' DEVEL_PREFIX='"/usr/"' LDSO_RUNPATH=y UCLIBC_HAS_THREADS_NATIVE=y UCLIBC_HAS_TLS=y \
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
tree=$sysroot.new
for d in linux asm asm-generic; do
  cp -R "$kernel/$d" "$tree/usr/include/"
done
[ -f "$tree/lib/ld-uClibc.so.0" ] && [ -f "$tree/usr/lib/libc.so" ] &&
  [ -f "$tree/usr/lib/Scrt1.o" ] || { echo "uclibc.sh: install incomplete in $tree" >&2; exit 1; }

# The unwinder objects of GCC's libgcc_eh.a, compiled as libgcc compiles
# them, against uClibc-ng's headers: unwind-dw2-fde-dip.c then finds frame
# tables by dl_iterate_phdr, which uClibc-ng has (DLFO_STRUCT_HAS_EH_DBASE,
# glibc's sign of _dl_find_object, is not in its <dlfcn.h>). Out of GCC's
# build, the few generated headers are written here: tm.h holds what
# mips.h and defaults.h give these units (the rest comes as __LIBGCC_*__
# macros with -fbuilding-libgcc); threads are in uClibc-ng's libc itself, so
# the unwinder's locks are called directly, not through weak references.
eh=$work/eh
mkdir -p "$eh/include"
top=$(tar -tJf "$gcc_source" | head -n 1 | cut -d/ -f1)
tar -xJf "$gcc_source" -C "$eh" "$top/libgcc" "$top/include" "$top/gcc/tsystem.h" \
  "$top/gcc/coretypes.h" >> "$log" 2>&1 ||
  { echo "uclibc.sh: cannot unpack libgcc from $gcc_source (see $log)" >&2; exit 1; }
gcc_tree=$eh/$top
printf '%s\n' '#define USED_FOR_TARGET' '#define HAVE_LD_EH_FRAME_HDR 1' > "$eh/include/tconfig.h"
printf '%s\n' '#if __mips_hard_float' \
  '#define LIBGCC2_UNWIND_ATTRIBUTE __attribute__((__nomips16__))' '#endif' \
  '#define DWARF_REG_TO_UNWIND_COLUMN(REGNO) (REGNO)' '#define SUPPORTS_WEAK 0' > "$eh/include/tm.h"
: > "$eh/include/libgcc_tm.h"
: > "$eh/include/auto-target.h"
cp "$gcc_tree/libgcc/gthr-posix.h" "$eh/include/gthr-default.h"
cp "$gcc_tree/libgcc/unwind-generic.h" "$eh/include/unwind.h"
cp "$gcc_tree/libgcc/config/mips/linux-unwind.h" "$eh/include/md-unwind-support.h"
objects=
for unit in unwind-dw2 unwind-dw2-fde-dip unwind-sjlj unwind-c emutls; do
  ${cross}gcc -specs="$root/cmake/uclibc-gcc.specs" --sysroot="$tree" -O2 -fPIC \
    -fbuilding-libgcc -fno-stack-protector -fexceptions -fnon-call-exceptions \
    -fvisibility=hidden -DHIDE_EXPORTS -DIN_GCC -DIN_LIBGCC2 -DCROSS_DIRECTORY_STRUCTURE \
    -DHAVE_CC_TLS -DUSE_TLS -I"$eh/include" -I"$gcc_tree/libgcc" -I"$gcc_tree/gcc" \
    -I"$gcc_tree/include" -c "$gcc_tree/libgcc/$unit.c" -o "$eh/$unit.o" >> "$log" 2>&1 ||
    { tail -n 20 "$log" >&2; echo "uclibc.sh: libgcc_eh: $unit.c failed, see $log" >&2; exit 1; }
  objects="$objects $eh/$unit.o"
done
# shellcheck disable=SC2086 # a list
${cross}ar rcs "$tree/usr/lib/libgcc_eh.a" $objects
if ${cross}nm "$tree/usr/lib/libgcc_eh.a" | grep -q ' U _dl_find_object$'; then
  echo "uclibc.sh: libgcc_eh.a still calls _dl_find_object" >&2; exit 1
fi

echo "${tarball##*/} ($layout)" > "$sysroot.new/.uclibc-tarball"
cd "$root"
rm -rf "$sysroot"
mv "$sysroot.new" "$sysroot"
rm -rf "$work"
echo "uclibc.sh: sysroot ready: $sysroot"
