#!/bin/sh
# needed.sh READELF PROGRAM: PROGRAM needs libbrisk.so and the C library
# (libc, its maths part libm, its loader) and nothing else.
readelf=$1 prog=$2
needed=$("$readelf" -d "$prog" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
echo "$prog needs:" $needed
case " $(echo $needed) " in *" libbrisk.so "*) ;; *) echo "libbrisk.so missing"; exit 1 ;; esac
bad=0
for lib in $needed; do
  case $lib in
    libbrisk.so | libc.so* | libm.so* | ld-*) ;;
    *) echo "unexpected: $lib"; bad=1 ;;
  esac
done
exit $bad
