#!/usr/bin/env python3
"""The figures of libbrisk on uClibc-ng that differ from glibc's: start-up
of the hello programs (mips-icount, exec to exit), the heap in use at the
start of main, the heap of 100,000 short strings, and formatting against
the C library's own printf family, all on the uClibc-ng sysroot
($BRISK_UCLIBC_SYSROOT, else build/uclibc-sysroot) with the programs of
build-bench/mipsel-uclibc (size.sh builds them). The glibc figures beside
them come from size.json and bench.json.

  uclibc.py ROOT

Writes results/uclibc.json; nothing when there is no sysroot."""
import concurrent.futures
import json
import os
import sys
import tempfile

import size
import target

# case, N: the formatting pairs of the mipsel table, at its sizes.
FORMAT = [("ss_int", 50000), ("ss_double", 5000), ("file_int", 50000), ("file_double", 5000)]


def main():
    root = os.path.abspath(sys.argv[1])
    b = os.path.join(root, os.environ.get("BENCH_DIR", "build-bench"))
    sysroot = os.path.abspath(os.environ.get("BRISK_UCLIBC_SYSROOT") or os.path.join(root, "build", "uclibc-sysroot"))
    lib_root = sysroot  # laid out as a board's root
    d = os.path.join(b, "mipsel-uclibc")
    out = os.path.join(b, "results", "uclibc.json")
    if not os.path.isdir(lib_root) or not os.path.exists(os.path.join(d, "hello.brisk")):
        print("uClibc-ng figures left out: no sysroot (sh scripts/uclibc.sh builds it)", file=sys.stderr)
        if os.path.exists(out):
            os.unlink(out)
        return
    icount = target.find_icount(root)
    libdir = os.path.join(d, "brisk")
    env = ["LD_LIBRARY_PATH=" + libdir + ":" + d]
    res = dict(sysroot=sysroot, version=sorted(f for f in os.listdir(os.path.join(lib_root, "lib"))
                                               if f.startswith("libuClibc"))[:1])
    tmp = tempfile.mkdtemp(prefix="uclibc-")

    def count(cmd, run_env=()):
        # A directory of its own: the file cases write their output there.
        c = target.icount(icount, [os.path.join(d, cmd[0])] + cmd[1:], list(run_env), tempfile.mkdtemp(dir=tmp),
                          sysroot=lib_root)
        return dict(total=c["total"], outside=target.outside_loader(c), check=c["check"])

    jobs = {}
    with concurrent.futures.ThreadPoolExecutor(max_workers=4) as pool:
        for name in ("hello.brisk.installed", "hello.empty.installed", "hello.libc"):
            jobs[("startup", name.split(".")[1])] = pool.submit(count, [name])
        for case, n in FORMAT:
            for v in ("brisk", "libc"):
                jobs[("format", case, v)] = pool.submit(count, ["format." + v, case, str(n), "1"],
                                                        env if v == "brisk" else ())
        res["startup"] = {k[1]: f.result() for k, f in jobs.items() if k[0] == "startup"}
        fmt = {}
        for case, n in FORMAT:
            b_, l_ = jobs[("format", case, "brisk")].result(), jobs[("format", case, "libc")].result()
            fmt[case] = dict(n=n, brisk=b_["outside"], libc=l_["outside"], ratio=b_["outside"] / l_["outside"],
                             same=b_["check"] == l_["check"])
        res["format"] = fmt

    def heap(prog, *args):
        cmd = ["qemu-mipsel", "-L", lib_root, "-E", env[0], os.path.join(d, prog)] + list(args)
        return size.heap_lines(cmd)

    res["heap_main"] = {v: heap("hello.%s.heap" % v)["main"]["in_use"] for v in ("brisk", "libc")}
    res["strings100k"] = heap("strings.brisk.heap", "many", "100000", "1")["exit"]["peak"] - \
        heap("strings.brisk.heap", "many", "0", "1")["exit"]["peak"]
    json.dump(res, open(out, "w"), indent=1)
    print("uClibc-ng: hello %s instructions (printf-only %s, one empty object %s); heap at main %d B; "
          "100,000 strings %d B" % tuple(["{:,}".format(res["startup"][k]["total"]) for k in ("brisk", "libc", "empty")]
                                         + [res["heap_main"]["brisk"], res["strings100k"]]))
    if not all(f["same"] for f in fmt.values()):
        raise SystemExit("uClibc-ng formatting pairs disagree on their checksum")


if __name__ == "__main__":
    main()
