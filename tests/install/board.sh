# Sourced by run.sh and static.sh on uClibc-ng (BRISK_BOARD_ROOT, the
# sysroot, laid out as a board's root): board KIND BUILD installs the library
# of BUILD with the prefix /usr into a copy of that root, the image, and
# builds the consumer's two programs there as the package's user would, by
# find_package with the installed toolchain file, by pkg-config and by plain
# flags with the installed specs, linked KIND (shared or static). Each must
# need what a board has (libbrisk.so and libc.so.0 through
# /lib/ld-uClibc.so.0, no run path; a static one nothing) and run from the
# image under qemu-mipsel with no library path set; brisk-check, installed
# with the package, then finds nothing in the image.
board() { # board KIND BUILD
  kind=$1 image=$tmp/board-$1
  cp -R "$BRISK_BOARD_ROOT" "$image"
  DESTDIR=$image quiet cmake --install "$2" --prefix /usr
  share=$image/usr/share/brisk
  [ -f "$share/toolchain-mipsel-uclibc.cmake" ] && [ -f "$share/uclibc-gcc.specs" ] ||
    fail "board: toolchain file and specs not installed in $share"
  static= linkflags=
  [ "$kind" = static ] && static=-static linkflags=-DCMAKE_EXE_LINKER_FLAGS=-static
  ucxx="mipsel-linux-gnu-g++ -specs=$share/uclibc-gcc.specs --sysroot=$image"
  mkdir -p "$image/usr/bin"

  # find_package: the toolchain file alone, the package found in its root.
  quiet cmake -S "$here/consumer" -B "$tmp/board-cmake-$kind" -G "$gen" \
    -DCMAKE_TOOLCHAIN_FILE="$share/toolchain-mipsel-uclibc.cmake" $linkflags
  found=$(sed -n 's/^brisk_DIR:PATH=//p' "$tmp/board-cmake-$kind/CMakeCache.txt")
  [ "$found" = "$image/usr/lib/cmake/brisk" ] || fail "board $kind: find_package found $found"
  quiet cmake --build "$tmp/board-cmake-$kind"
  for p in consumer threads; do cp "$tmp/board-cmake-$kind/$p" "$image/usr/bin/cmake-$p"; done
  # pkg-config, the image as its sysroot.
  flags=$(PKG_CONFIG_LIBDIR=$image/usr/lib/pkgconfig PKG_CONFIG_SYSROOT_DIR=$image \
    pkg-config --cflags brisk) &&
  libs=$(PKG_CONFIG_LIBDIR=$image/usr/lib/pkgconfig PKG_CONFIG_SYSROOT_DIR=$image \
    pkg-config ${static:+--static} --libs brisk) || fail "board $kind: pkg-config"
  # Plain flags: the headers and libraries are the image's own.
  plain_libs="-nodefaultlibs -lbrisk -lc -lgcc${static:+ -lgcc_eh -lc}"
  for p in consumer:main threads:threads; do
    unit=$here/consumer/${p#*:}.cpp p=${p%%:*}
    # shellcheck disable=SC2086 # the flags are lists
    quiet $ucxx -Os $flags "$unit" $static -o "$image/usr/bin/pc-$p" $libs
    # shellcheck disable=SC2086
    quiet $ucxx -Os -fno-exceptions -fno-rtti -nostdinc++ -fcheck-new "$unit" \
      $static -o "$image/usr/bin/plain-$p" $plain_libs
  done

  for way in cmake pc plain; do
    for p in consumer threads; do
      exe=$image/usr/bin/$way-$p what="board $kind, $way: $p"
      interp=$("$readelf" -lW "$exe" | sed -n 's/.*\[Requesting program interpreter: \(.*\)\]$/\1/p')
      paths=$("$readelf" -dW "$exe" | grep -E '\((RUNPATH|RPATH)\)')
      if [ "$kind" = shared ]; then
        [ "$(needed "$exe")" = "libbrisk.so libc.so.0 " ] || fail "$what needs $(needed "$exe")"
        [ "$interp" = /lib/ld-uClibc.so.0 ] || fail "$what: interpreter '$interp'"
      else
        [ -z "$(needed "$exe")$interp" ] || fail "$what: needs '$(needed "$exe")', interpreter '$interp'"
      fi
      [ -z "$paths" ] || fail "$what: run path $paths"
      if [ $p = consumer ]; then
        runs "$what" "$exe" env -u LD_LIBRARY_PATH qemu-mipsel -L "$image"
      else
        # The dynamic program's pthread_exit would load libgcc_s.so.1 for
        # its unwinding (uClibc-ng does), which a board without a C++
        # runtime lacks: it ends its threads by returning.
        arg=
        [ "$kind" = static ] && arg=exit
        out=$(env -u LD_LIBRARY_PATH qemu-mipsel -L "$image" "$exe" $arg) || fail "$what: exit status $?"
        [ "$out" = "threads: 4 saw brisk 1 time(s), sum 10" ] || fail "$what printed '$out'"
      fi
    done
    echo "ok   board image, $kind, $way: needs '$(needed "$image/usr/bin/$way-consumer")', no run path, runs from /usr/bin"
  done
  sh "$image/usr/bin/brisk-check" "$image" > "$tmp/log" 2>&1 || { cat "$tmp/log"; fail "board $kind: brisk-check"; }
  echo "ok   board image, $kind: $(tail -n 1 "$tmp/log")"
}
