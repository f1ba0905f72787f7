# Sourced by the benchmark scripts: bench_need "cmd:package ..." installs
# what is missing when run as root on Debian, otherwise names it and stops.
bench_need() {
  missing=
  for cmd_pkg in $1; do
    cmd=${cmd_pkg%%:*} pkg=${cmd_pkg#*:}
    command -v "$cmd" >/dev/null 2>&1 || missing="$missing $pkg"
  done
  [ -z "$missing" ] && return 0
  if [ "$(id -u)" = 0 ] && command -v apt-get >/dev/null 2>&1; then
    echo "installing:$missing" >&2
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $missing >/dev/null
  else
    echo "missing packages:$missing" >&2
    echo "install them with: sudo apt-get install$missing" >&2
    exit 1
  fi
}
