"""Instruction counts on the target, for bench.py.

Each pair is built for mipsel (libbrisk.so and the libbrisk program -Os as
they ship, the reference -O2 against the cross GNU C++ library and C
library) and run once under qemu-user by mips-icount, which counts every
instruction the process executes, split by loaded object. Beside it the
host's count of the same pair at the same size, by callgrind, split the
same way.

The ratio compared is of the instructions outside the dynamic loader. What
the loader does (symbol lookup and relocation at start, the first call
through each lazy stub) is start-up, measured on its own by size.py; for a
program linked with libstdc++.so it is over four million instructions on
mipsel, as much as a whole workload at a size that single-stepped qemu
counts in half a minute, so the whole-process ratio would credit libbrisk
with the reference's start-up. That ratio is kept beside the other."""
import collections
import concurrent.futures
import glob
import os
import re
import shutil
import signal
import subprocess
import tempfile

from fmt import fmt_count, fmt_ratio, fmt_size, markdown

SYSROOT = os.environ.get("MIPSEL_SYSROOT", "/usr/mipsel-linux-gnu")
TOP = 8  # functions kept per object, for the profiles of the page
LIMIT = 600  # seconds for one counted run


def find_icount(root):
    """mips-icount: $MIPS_ICOUNT, on the PATH, or in the tools beside the
    repository; None when there is none."""
    for c in (os.environ.get("MIPS_ICOUNT"), shutil.which("mips-icount"),
              os.path.join(root, "..", "shared", "tools", "mips-icount")):
        if c and os.path.isfile(c):
            return os.path.abspath(c)
    return None


def is_loader(name):
    return re.match(r"ld(-linux[^/]*|-uClibc[^/]*)?\.so", os.path.basename(name)) is not None


def outside_loader(c):
    return c["total"] - sum(n for o, n in c["objects"].items() if is_loader(o)) if c else None


def in_object(c, *prefixes):
    return sum(n for o, n in c["objects"].items() if os.path.basename(o).startswith(prefixes)) if c else None


CXX_LIBS = ("libstdc++.so", "libc++.so", "libc++abi.so")


def in_cxx(c):
    """Instructions in the reference's C++ library (libstdc++, or libc++ and
    its ABI library)."""
    return in_object(c, *CXX_LIBS)


def run_limited(cmd, cwd, limit):
    """stdout, stderr and status of cmd, or None when it ran past limit
    seconds (then it is stopped, with every process it started)."""
    p = subprocess.Popen(cmd, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, cwd=cwd,
                         start_new_session=True)
    try:
        out, err = p.communicate(timeout=limit)
    except subprocess.TimeoutExpired:
        os.killpg(p.pid, signal.SIGKILL)
        p.communicate()
        return None
    return out, err, p.returncode


def icount(tool, cmd, env, cwd, limit=LIMIT, sysroot=None):
    """Counts of one run under mips-icount, with env (VAR=VALUE words) set
    for the program: total, per object, the top functions of each object it
    has symbols for, and the checksum line's last word; None when the run
    takes longer than limit seconds. sysroot: the target's library tree
    (the glibc one by default)."""
    args = [tool, "--top", str(TOP)] + (["--sysroot", sysroot] if sysroot else []) + \
        [a for e in env for a in ("-E", e)]
    r = run_limited(args + cmd, cwd, limit)
    if r is None:
        return None
    stdout, stderr, status = r
    total = re.search(r"^instructions: (\d+)$", stderr, re.M)
    if status != 0 or not total:
        raise SystemExit("mips-icount %s failed: %s" % (" ".join(cmd), stderr[-2000:]))
    objects, top, current = {}, {}, None
    for line in stderr.split("\n"):
        m = re.match(r"-- (.+), top \d+ functions$", line)
        if m:
            current = top.setdefault(m.group(1), [])
            continue
        m = re.match(r"\s*(\d+)  (.+)$", line)
        if not m:
            continue
        if current is None:
            objects[m.group(2).split("%  ", 1)[-1]] = int(m.group(1))
        else:
            current.append((int(m.group(1)), m.group(2)))
    return dict(total=int(total.group(1)), objects=objects, top=top, check=last_word(stdout))


def callgrind(cmd, cwd, limit=LIMIT):
    """Counts of one host run under callgrind, total and per object (every
    process of the run, a forked one too); None past limit seconds."""
    r = run_limited(["valgrind", "--tool=callgrind", "--callgrind-out-file=" + os.path.join(cwd, "cg.%p")] + cmd,
                    cwd, limit)
    if r is None:
        return None
    if r[2] != 0:
        raise SystemExit("callgrind %s failed: %s" % (" ".join(cmd), r[1][-2000:]))
    objects = collections.Counter()
    for path in glob.glob(os.path.join(cwd, "cg.*")):
        self_cost_by_object(path, objects)
    return dict(total=sum(objects.values()), objects=dict(objects))


def self_cost_by_object(path, objects):
    """Adds the self cost of every object in a callgrind file to objects.
    Names are compressed ("ob=(3) path" once, "ob=(3)" after, cob= alike);
    the cost line after calls= is the callee's inclusive cost, not ours."""
    names, current, call = {}, "?", False
    for line in open(path, errors="replace"):
        if line.startswith(("ob=", "cob=")):
            m = re.match(r"c?ob=\((\d+)\)(?: (.*))?$", line.rstrip("\n"))
            if m and m.group(2):
                names[m.group(1)] = m.group(2)
            if line.startswith("ob=") and m:
                current = names.get(m.group(1), "?")
        elif line.startswith("calls="):
            call = True
        elif line[:1].isdigit() or line[:1] in "+-*":
            if call:
                call = False
                continue
            parts = line.split()
            if len(parts) > 1:
                objects[current] += int(parts[1])


def qemu_check(cmd, cwd):
    """The checksum of one plain run under qemu-mipsel (the smoke run)."""
    r = subprocess.run(["qemu-mipsel", "-L", SYSROOT] + cmd, capture_output=True, text=True, cwd=cwd)
    if r.returncode != 0:
        raise SystemExit("qemu-mipsel %s failed: %s" % (" ".join(cmd), r.stderr))
    return last_word(r.stdout)


def last_word(text):
    words = text.split()
    return words[-1] if words else "?"


def measure(specs, tool, libdir, smoke, jobs):
    """Fills each spec (a dict with mipsel_cmd_brisk, mipsel_cmd_ref,
    host_cmd_brisk, host_cmd_ref) with its counts, or in a smoke run with
    the checksums alone. Every run has a directory of its own, so that both
    programs of a pair make their input files alike."""
    tmp = tempfile.mkdtemp(prefix="bench-target-")
    futs, runs = [], {}

    def once(kind, cmd, fn, *args):
        """One run of each command (the libbrisk program of a workload
        serves its pairs with every reference)."""
        key = (kind, tuple(cmd))
        if key not in runs:
            runs[key] = pool.submit(fn, *args)
        return runs[key]

    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        for s in specs:
            for side in ("brisk", "ref"):
                cmd = s["mipsel_cmd_" + side]
                if smoke:
                    futs.append((s, "check_" + side, once("qemu", cmd, qemu_check, cmd, tempfile.mkdtemp(dir=tmp))))
                    continue
                env = ["LD_LIBRARY_PATH=" + libdir] if side == "brisk" else []
                limit = s.get("limit", LIMIT)
                futs.append((s, "mipsel_" + side, once("icount", cmd, icount, tool, cmd, env,
                                                       tempfile.mkdtemp(dir=tmp), limit)))
                host = s["host_cmd_" + side]
                futs.append((s, "host_" + side, once("callgrind", host, callgrind, host, tempfile.mkdtemp(dir=tmp),
                                                     limit)))
        for s, key, f in futs:
            s[key] = f.result()
    shutil.rmtree(tmp, ignore_errors=True)
    for s in specs:
        if not smoke:
            s["check_brisk"], s["check_ref"] = (s[k]["check"] if s[k] else None for k in ("mipsel_brisk", "mipsel_ref"))
        # A run past its limit has no checksum to compare.
        s["same"] = s["check_brisk"] == s["check_ref"] or None in (s["check_brisk"], s["check_ref"])
        s["ratio"] = ratio(s, "mipsel")
    return specs


def ratio(s, where):
    a, b = outside_loader(s.get(where + "_brisk")), outside_loader(s.get(where + "_ref"))
    return a / b if a and b else None


def table(specs):
    """One line per pair: the ratios outside the loader on the host and on
    mipsel, the whole-process ratio on mipsel, and the mipsel counts."""
    head = ["workload", "reference", "size", "ratio host", "ratio mipsel", "mipsel, whole process",
            "instr brisk", "in libbrisk.so", "instr ref", "in the C++ library", "loader brisk", "loader ref"]
    lines = []
    for s in specs:
        b, r = s.get("mipsel_brisk"), s.get("mipsel_ref")
        over = "over %d s" % s.get("limit", LIMIT)
        lines.append([s["label"], s["ref_label"], fmt_size(s["n"], s["reps"]),
                      fmt_ratio(outside_loader(s.get("host_brisk")), outside_loader(s.get("host_ref"))),
                      fmt_ratio(outside_loader(b), outside_loader(r)) + ("" if s["same"] else " DIFF"),
                      fmt_ratio(b and b["total"], r and r["total"]),
                      fmt_count(outside_loader(b)) if b else over, fmt_count(in_object(b, "libbrisk.so")),
                      fmt_count(outside_loader(r)) if r else over, fmt_count(in_cxx(r) or None),
                      fmt_count(b and b["total"] - outside_loader(b)), fmt_count(r and r["total"] - outside_loader(r))])
    return markdown(head, lines, 3)


def smoke_table(specs):
    lines = [[s["label"], s["ref_label"], fmt_size(s["n"], s["reps"]), s["check_brisk"],
              "ok" if s["same"] else "DIFF " + s["check_ref"]] for s in specs]
    return markdown(["workload (mipsel, qemu)", "reference", "size", "checksum", ""], lines, 5)
