#!/usr/bin/env python3
"""Whole-image footprint on mipsel: what a board must hold to run a
program, the stripped executable and every shared object it loads (the
dynamic loader too), and the same program linked statically, stripped.

  footprint.py ROOT

Each program is built -Os with libbrisk (on uClibc-ng and on glibc), with
the GNU C++ library and with LLVM's libc++ (both on glibc: no build of
either for uClibc-ng is at hand), shared and static; every image is run
under qemu-mipsel and must print what the others print. The programs:
the hello of the benchmarks, the examples, and routerd (bench/routerd), a
daemon-sized program in plain standard C++ that libbrisk builds through
its compatibility headers. Programs written to libbrisk's own interface
have no peer builds.

Reads the libraries size.sh built under ROOT/build-bench ($BENCH_DIR):
mipsel-lib (libbrisk.so, glibc), mipsel-uclibc/brisk (libbrisk.so,
uClibc-ng), mipsel-static-lib and uclibc-static-lib (libbrisk.a), and the
libc++ tree of $BENCH_LIBCXX_MIPSEL. Writes results/footprint.json and
footprint.txt."""
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

import target
from fmt import markdown

CROSS = "mipsel-linux-gnu-"
LIBCXX_INCLUDE = "usr/lib/llvm-14/include/c++/v1"

# name, source, compatibility headers for libbrisk, libraries it builds
# with, arguments, standard input (paths relative to ROOT)
PROGRAMS = [
    ("hello", "bench/hello.cpp", False, ("brisk", "std", "libcxx"), [], None),
    ("ledger", "examples/ledger.cpp", True, ("brisk", "std", "libcxx"), [], "examples/ledger.txt"),
    ("routerd", "bench/routerd/routerd.cpp", True, ("brisk", "std", "libcxx"),
     ["bench/routerd/routerd.conf", "bench/routerd/routerd.events"], None),
    ("netcalc", "examples/netcalc.cpp", False, ("brisk",), [], "examples/netcalc.txt"),
    ("wordcount", "examples/wordcount.cpp", False, ("brisk",), [], "examples/ledger.txt"),
]
# The builds: label, library, C library.
BUILDS = [("libbrisk, uClibc-ng", "brisk", "uclibc"), ("libbrisk, glibc", "brisk", "glibc"),
          ("libstdc++, glibc", "std", "glibc"), ("libc++, glibc", "libcxx", "glibc")]
C_LIBRARY = re.compile(r"(ld[-.]|libc[.-]|libuClibc|libm\.|libdl\.|libpthread\.|librt\.)")


class Env:
    def __init__(self, root):
        self.root = root
        b = os.path.join(root, os.environ.get("BENCH_DIR", "build-bench"))
        self.uclibc = os.path.abspath(os.environ.get("BRISK_UCLIBC_SYSROOT")
                                      or os.path.join(root, "build", "uclibc-sysroot"))
        self.uclibc_root = self.uclibc  # laid out as a board's root
        self.libcxx = os.environ.get("BENCH_LIBCXX_MIPSEL") or ""
        self.brisk_shared = {"glibc": os.path.join(b, "mipsel-lib"),
                             "uclibc": os.path.join(b, "mipsel-uclibc", "brisk")}
        self.brisk_static = {"glibc": os.path.join(b, "mipsel-static-lib"),
                             "uclibc": os.path.join(b, "uclibc-static-lib")}

    def have(self, lib, libc):
        if lib == "libcxx" and not os.path.isdir(os.path.join(self.libcxx, LIBCXX_INCLUDE)):
            return False
        if libc == "uclibc" and not os.path.exists(os.path.join(self.brisk_shared["uclibc"], "libbrisk.so")):
            return False
        return True

    def sysroot(self, libc):
        return self.uclibc_root if libc == "uclibc" else target.SYSROOT

    def libdirs(self, lib, libc):
        """Where the loader finds the shared objects of a build."""
        base = [os.path.join(self.sysroot(libc), d) for d in ("lib", "usr/lib")]
        if lib == "brisk":
            return [self.brisk_shared[libc]] + base
        if lib == "libcxx":
            return [os.path.join(self.libcxx, "usr/lib/mipsel-linux-gnu")] + base
        return base

    def command(self, lib, libc, static, source, compat, out):
        """The compile and link line of one image."""
        cmd = [CROSS + "g++", "-std=c++17", "-Os", os.path.join(self.root, source), "-o", out]
        if static:
            cmd.append("-static")
        if lib == "brisk":
            inc = os.path.join(self.root, "include")
            cmd += ["-fno-exceptions", "-fno-rtti", "-nostdinc++", "-DBENCH_BRISK"]
            cmd += (["-I" + os.path.join(inc, "brisk", "compat")] if compat else []) + ["-I" + inc]
            if libc == "uclibc":
                cmd += ["-specs=" + os.path.join(self.root, "cmake", "uclibc-gcc.specs"), "--sysroot=" + self.uclibc]
            cmd.append("-nodefaultlibs")
            if static:
                cmd += [os.path.join(self.brisk_static[libc], "libbrisk.a"), "-Wl,--start-group", "-lc", "-lgcc"]
                cmd += (["-lgcc_eh"] if libc == "glibc" else []) + ["-Wl,--end-group"]
            else:
                cmd += ["-L" + self.brisk_shared[libc], "-lbrisk", "-lc", "-lgcc"]
        elif lib == "libcxx":
            libdir = os.path.join(self.libcxx, "usr/lib/mipsel-linux-gnu")
            cmd += ["-nostdinc++", "-isystem", os.path.join(self.libcxx, LIBCXX_INCLUDE), "-nodefaultlibs",
                    "-L" + libdir, "-L" + os.path.join(self.libcxx, "usr/lib/llvm-14/lib"), "-lc++", "-lc++abi"]
            cmd += ["-Wl,--start-group", "-lc", "-lm", "-lgcc", "-lgcc_eh", "-Wl,--end-group"] if static else \
                ["-lc", "-lm", "-lgcc_s", "-lgcc"]
        return cmd


def dynamic(path):
    """The NEEDED names and the interpreter of an ELF file."""
    d = subprocess.run([CROSS + "readelf", "-dlW", path], capture_output=True, text=True, check=True).stdout
    interp = re.search(r"Requesting program interpreter: ([^\]]+)\]", d)
    return re.findall(r"\(NEEDED\)\s+Shared library: \[([^\]]+)\]", d), interp.group(1) if interp else None


def closure(exe, dirs, sysroot):
    """Every shared object the executable loads (its interpreter too), as
    name: path, each file once whatever names it goes by."""
    needed, interp = dynamic(exe)
    by_path, seen, todo = {}, set(), list(needed)
    if interp:
        by_path[os.path.realpath(sysroot + interp)] = os.path.basename(interp)
    while todo:
        n = todo.pop(0)
        if n in seen:
            continue
        seen.add(n)
        hit = next((os.path.join(d, n) for d in dirs if os.path.exists(os.path.join(d, n))), None)
        if not hit:
            raise SystemExit("footprint: %s needs %s, not found in %s" % (exe, n, " ".join(dirs)))
        by_path.setdefault(os.path.realpath(hit), n)
        todo += dynamic(hit)[0]
    return {n: p for p, n in by_path.items()}


def stripped(path, tmp):
    """Bytes of the file once stripped of everything a run does not need."""
    copy = os.path.join(tmp, "strip-" + os.path.basename(path))
    shutil.copyfile(path, copy)
    subprocess.run([CROSS + "strip", "--strip-all", "-R", ".comment", copy], check=True, capture_output=True)
    n = os.path.getsize(copy)
    os.unlink(copy)
    return n


def run(env, exe, lib, libc, args, stdin):
    dirs = env.libdirs(lib, libc)
    cmd = ["qemu-mipsel", "-L", env.sysroot(libc), "-E", "LD_LIBRARY_PATH=" + ":".join(dirs[:1]), exe]
    cmd += [os.path.join(env.root, a) for a in args]
    r = subprocess.run(cmd, stdin=open(os.path.join(env.root, stdin)) if stdin else subprocess.DEVNULL,
                       capture_output=True, cwd=env.root)
    return r.stdout


def measure(env, tmp):
    res = []
    for name, source, compat, libs, args, stdin in PROGRAMS:
        outputs = {}
        for label, lib, libc in BUILDS:
            if lib not in libs or not env.have(lib, libc):
                continue
            row = dict(program=name, build=label, lib=lib, libc=libc)
            for static in (False, True):
                exe = os.path.join(tmp, "%s.%s.%s%s" % (name, lib, libc, ".static" if static else ""))
                r = subprocess.run(env.command(lib, libc, static, source, compat, exe), capture_output=True,
                                   text=True)
                if r.returncode != 0:
                    raise SystemExit("footprint: %s (%s%s) does not build:\n%s" % (
                        name, label, ", static" if static else "", r.stderr[-3000:]))
                outputs[(label, static)] = run(env, exe, lib, libc, args, stdin)
                if static:
                    row["static"] = stripped(exe, tmp)
                    continue
                row["exe"] = stripped(exe, tmp)
                objs = closure(exe, env.libdirs(lib, libc), env.sysroot(libc))
                row["objects"] = {n: stripped(p, tmp) for n, p in sorted(objs.items())}
            cxx = {n: v for n, v in row["objects"].items() if not C_LIBRARY.match(n)}
            row["cxx"] = sum(cxx.values())
            row["clib"] = sum(row["objects"].values()) - row["cxx"]
            row["total"] = row["exe"] + row["cxx"] + row["clib"]
            res.append(row)
        first = next(iter(outputs.values()))
        differ = [k for k, v in outputs.items() if v != first]
        if not first or differ:
            raise SystemExit("footprint: %s prints %s" % (
                name, "nothing" if not first else "differently in " + ", ".join("%s%s" % (
                    k[0], ", static" if k[1] else "") for k in differ)))
        for row in res:
            if row["program"] == name:
                row["output_bytes"] = len(first)
    return res


def kib(n):
    return "%.1f KiB" % (n / 1024.0)


def report(rows):
    head = ["program", "built with", "executable", "C++ library and its support", "C library and loader",
            "image", "static image"]
    lines = []
    for r in rows:
        cxx = ", ".join("%s %s" % (n, kib(v)) for n, v in r["objects"].items() if not C_LIBRARY.match(n))
        lines.append([r["program"], r["build"], kib(r["exe"]), "%s (%s)" % (kib(r["cxx"]), cxx) if cxx else "-",
                      kib(r["clib"]), kib(r["total"]), kib(r["static"])])
    return markdown(head, lines, 2)


def main():
    root = os.path.abspath(sys.argv[1])
    env = Env(root)
    tmp = tempfile.mkdtemp(prefix="footprint-")
    rows = measure(env, tmp)
    shutil.rmtree(tmp, ignore_errors=True)
    d = os.path.join(root, os.environ.get("BENCH_DIR", "build-bench"), "results")
    os.makedirs(d, exist_ok=True)
    json.dump(dict(rows=rows, uclibc=os.path.isdir(env.uclibc_root), libcxx=bool(env.libcxx)),
              open(os.path.join(d, "footprint.json"), "w"), indent=1)
    text = report(rows)
    open(os.path.join(d, "footprint.txt"), "w").write(text + "\n")
    print(text)


if __name__ == "__main__":
    main()
