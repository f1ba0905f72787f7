#!/usr/bin/env python3
"""Runs every benchmark pair and prints one table.

For each workload and size: the median wall time of the libbrisk program
and of each reference program (hyperfine, all of them side by side in
three rounds of three runs, the order reversed every other round; the
median of the round medians), their ratio, the instructions
each executes (valgrind --tool=callgrind) and the peak heap each holds
(the malloc counter of the .heap builds). Both programs of a pair must
print the same checksum, or the row is marked and the run fails.

Then every pair once more on the target (target.py): built for mipsel in
MIPSEL_DIR, run at one size under mips-icount, each program's instructions
outside the dynamic loader and the ratio of the two, beside the host's
count at that size.

  bench.py BUILD_DIR [--mipsel MIPSEL_DIR] [--quick] [--smoke] [--no-callgrind] [--only WORD]

--quick: two sizes per workload (none of the heavy ones), three timed runs,
callgrind only on programs under 0.3 s (else 3 s); --smoke: every program
once at a tiny size, checksums only, the mipsel programs under plain
qemu-mipsel (what CI may run). Full and --quick runs (not --smoke or --only
ones) write their results to results/bench.json, bench.txt and target.txt
beside BUILD_DIR. BENCH_JOBS caps the counting runs at once."""
import concurrent.futures
import csv
import json
import os
import re
import statistics
import subprocess
import sys
import tempfile

import target
from fmt import fmt_count, fmt_size, markdown

# label, program, case, reference variant, reference label, host sizes as
# (N, REPS), goal group (None: no goal on the ratio), mipsel size (N, REPS):
# some tens of millions of instructions on the slower side, what
# mips-icount counts in half a minute (or a list of sizes). Every pair
# against the GNU C++ library is measured against LLVM's libc++ too
# (with_libcxx below).
M = 1000000


def spread(sizes, total):
    return [(n, max(1, total // n)) for n in sizes]


DECADES = [10**3, 10**4, 10**5, 10**6]
KIB = [1024, 65536, 1 << 20]
HEAVY = "heavy"  # timed once, no warm-up, no callgrind; left out of --quick
ONCE = "once"  # timed once, no warm-up, counted when quick enough; left out of --quick
GROWTH = [(10**3, 1000), (10**4, 100), (10**5, 10), (10**6, 1)]
BUILD = [(1024, 4096), (65536, 16), (1 << 20, 2, HEAVY)]
WORKLOADS = [
    ("multiset<int> insert", "tree", "insert", "std", "std::multiset", spread(DECADES, M), "tree", (20000, 1)),
    ("multiset<int> insert+find+erase", "tree", "mixed", "std", "std::multiset",
     spread(DECADES, M), "tree", (20000, 1)),
    ("set<int> insert+find+erase", "tree", "set", "std", "std::set", spread(DECADES, M), "tree", (20000, 1)),
    ("map<int,unsigned> ++m[k]+find+erase", "tree", "map", "std", "std::map<int,unsigned>",
     spread(DECADES, M), "tree", (20000, 1)),
    ("multimap<int,unsigned> insert+find+erase", "tree", "multimap", "std", "std::multimap<int,unsigned>",
     spread(DECADES, M), "tree", (20000, 1)),
    ("tree_base through its callbacks", "tree", "core", "std", "std::multiset, comparator by pointer",
     spread(DECADES, M), "tree", (20000, 1)),
    ("map<string,unsigned> word count", "wordcount", "count", "std", "std::map<std::string,unsigned>",
     spread([10**4, 10**5, 10**6], M), "tree", (20000, 1)),
    ("vector<int> push_back", "vector", "push_back", "std", "std::vector", GROWTH, None, (100000, 1)),
    ("svector<int> push_back", "vector", "svector", "std", "std::vector", spread(DECADES, 4 * M), None, (100000, 1)),
    ("vector<int> reserve+push_back", "vector", "reserve", "std", "std::vector",
     spread(DECADES, 4 * M), None, (100000, 1)),
    ("list<int> push_back", "list", "push", "std", "std::list", spread(DECADES, M), None, (50000, 1)),
    ("list<int> splice", "list", "splice", "std", "std::list", spread(DECADES, M), None, (50000, 1)),
    ("list<int> reverse", "list", "reverse", "std", "std::list", spread(DECADES, 4 * M), None, (10000, 400)),
    ("string append (1-8 bytes)", "strings", "append", "std", "std::string", BUILD, None, (16384, 1)),
    ("string push_back", "strings", "push_back", "std", "std::string", BUILD, None, (16384, 1)),
    ("string find", "strings", "find", "std", "std::string", spread(KIB, 16 << 20), None, (65536, 4)),
    ("string rfind", "strings", "rfind", "std", "std::string", spread(KIB, 16 << 20), None, (65536, 1)),
    ("string compare", "strings", "compare", "std", "std::string", spread(KIB, 1 << 20), None, (4096, 1)),
    ("strings of 0-40 bytes held", "strings", "many", "std", "std::string",
     spread([10**3, 10**5], M), None, (20000, 1)),
    ("ostringstream << int", "format", "ss_int", "std", "std::ostringstream", spread(DECADES, M), "format", (50000, 1)),
    ("ostringstream << int", "format", "ss_int", "libc", "snprintf %d", spread(DECADES, M), "format", (50000, 1)),
    ("ostringstream << double", "format", "ss_double", "std", "std::ostringstream",
     spread(DECADES, M), "format", (5000, 1)),
    ("ostringstream << double", "format", "ss_double", "libc", "snprintf %.6f",
     spread(DECADES, M), "format", (5000, 1)),
    ("ofstream << int", "format", "file_int", "std", "std::ofstream", spread([10**4, 10**6], M), "format", (50000, 1)),
    ("ofstream << int", "format", "file_int", "libc", "fprintf %d", spread([10**4, 10**6], M), "format", (50000, 1)),
    ("ofstream << double", "format", "file_double", "std", "std::ofstream",
     spread([10**4, 10**6], M), "format", (5000, 1)),
    ("ofstream << double", "format", "file_double", "libc", "fprintf %.6f",
     spread([10**4, 10**6], M), "format", (5000, 1)),
    ("ifstream >> int", "parse", "file", "std", "std::ifstream", spread([10**4, 10**6], M), "parse", (10000, 1)),
    ("ifstream >> int", "parse", "file", "libc", "fscanf %d", spread([10**4, 10**6], M), "parse", (10000, 1)),
    ("cin >> int (pipe)", "parse", "cin", "std", "std::cin", spread([10**4, 10**6], M), "parse", (10000, 1)),
    ("cin >> int (pipe)", "parse", "cin", "std_unsync", "std::cin, unsynced",
     spread([10**4, 10**6], M), "parse", (10000, 1)),
    ("cin >> int (pipe)", "parse", "cin", "libc", "scanf %d", spread([10**4, 10**6], M), "parse", (10000, 1)),
    ("IPAddr6::fromStr", "ipv6", "fromStr", "libc", "inet_pton", spread([10**3, 10**5], M), "fromStr", (1000, 40)),
    ("IPAddr6::str", "ipv6", "str", "libc", "inet_ntop", spread([10**3, 10**5], M), "str", (1000, 10)),
    # One long line: the 16 MiB one timed once, as quadratic code takes long
    # there; on mipsel the larger sizes would take mips-icount many minutes.
    ("getline, one line", "getline", "line", "std", "std::getline",
     [(1 << 20, 1), (4 << 20, 1), (16 << 20, 1, ONCE)], "getline", [(1 << 20, 1), (4 << 20, 1)]),
]
# What a counted run on mipsel may take before it shows as over the limit.
MIPSEL_LIMIT = {"getline": 200}
# Sizes on mipsel of the libc++ pairs where they differ: its getline reads
# a character at a time, over 60 million instructions per MiB there.
MIPSEL_LIBCXX = {"getline": [(1 << 20, 1)]}
LIBCXX_SUFFIX = " (libc++)"


def with_libcxx(workloads):
    """Each pair against the GNU C++ library followed by the same pair
    against libc++ (variant libcxx, its reference label marked)."""
    out = []
    for w in workloads:
        out.append(w)
        if w[3].startswith("std"):
            out.append(w[:3] + (w[3].replace("std", "libcxx", 1), w[4] + LIBCXX_SUFFIX) + w[5:7]
                       + (MIPSEL_LIBCXX.get(w[1], w[7]),))
    return out


WORKLOADS = with_libcxx(WORKLOADS)


CALLGRIND_LIMIT = 300  # seconds; a program still running then shows "-"


def program(build, prog, variant, heap=False):
    """The binary of a variant; std_unsync is the std program with a case
    suffix, so it maps to the std binary (libcxx_unsync alike)."""
    v = variant.split("_")[0]
    return os.path.join(build, "%s.%s%s" % (prog, v, ".heap" if heap else ""))


def case_of(case, variant):
    return case + "_unsync" if variant.endswith("_unsync") else case


def run_checked(build, prog, variant, case, n, reps, tmp):
    """Runs the .heap build once: checksum line, peak heap bytes and
    allocations."""
    out = os.path.join(tmp, "heap")
    if os.path.exists(out):
        os.unlink(out)
    env = dict(os.environ, BENCH_HEAP_OUT=out)
    r = subprocess.run([program(build, prog, variant, True), case_of(case, variant), str(n), str(reps)],
                       env=env, capture_output=True, text=True, cwd=tmp)
    if r.returncode != 0:
        raise SystemExit("%s.%s %s %d failed: %s" % (prog, variant, case, n, r.stderr))
    last = open(out).read().split("\n")[-2].split()
    check = r.stdout.split()[-1] if r.stdout.split() else "?"
    return check, int(last[last.index("peak") + 1]), int(last[last.index("allocs") + 1])


def hyperfine(cmds, runs, warmup, tmp, rounds=1):
    """Median time of each command: the median of its round medians, the
    commands taking turns to go first, so that a change of the machine's
    load during the run hits both sides alike."""
    out = os.path.join(tmp, "hf.csv")
    per = [[] for _ in cmds]
    for k in range(rounds):
        order = list(range(len(cmds))) if k % 2 == 0 else list(reversed(range(len(cmds))))
        args = ["hyperfine", "-N", "--style", "none", "--runs", str(runs), "--warmup", str(warmup),
                "--export-csv", out] + [" ".join(cmds[i]) for i in order]
        r = subprocess.run(args, capture_output=True, text=True, cwd=tmp)
        if r.returncode != 0:
            raise SystemExit("hyperfine failed: %s" % r.stderr)
        with open(out) as f:
            for i, row in zip(order, csv.DictReader(f)):
                per[i].append(float(row["median"]))
    return [statistics.median(p) for p in per]


def instructions(cmd, cwd):
    try:
        r = subprocess.run(["valgrind", "--tool=callgrind", "--callgrind-out-file=/dev/null"] + cmd,
                           capture_output=True, text=True, cwd=cwd, timeout=CALLGRIND_LIMIT)
    except subprocess.TimeoutExpired:
        return None
    found = re.findall(r"Collected : (\d+)", r.stderr)
    if r.returncode != 0 or not found:
        return None
    return sum(int(x) for x in found)


def fmt_time(s):
    if s is None:
        return "-"
    return "%.2f ms" % (s * 1e3) if s < 10 else "%.2f s" % s


def fmt_row_size(r):
    return fmt_size(r["n"], r["reps"]) + (" (1 run)" if r.get("heavy") or r.get("once") else "")


def table(rows):
    head = ["workload", "reference", "size", "libbrisk", "reference", "ratio",
            "instr brisk", "instr ref", "instr ratio", "heap brisk", "heap ref"]
    lines = []
    for r in rows:
        ratio = "%.2f" % r["ratio"] if r["ratio"] is not None else "-"
        iratio = "%.2f" % (r["instr_brisk"] / r["instr_ref"]) if r["instr_brisk"] and r["instr_ref"] else "-"
        lines.append([r["label"], r["ref_label"], fmt_row_size(r),
                      fmt_time(r["t_brisk"]), fmt_time(r["t_ref"]), ratio + ("" if r["same"] else " DIFF"),
                      fmt_count(r["instr_brisk"]), fmt_count(r["instr_ref"]), iratio,
                      fmt_count(r["heap_brisk"]), fmt_count(r["heap_ref"])])
    return markdown(head, lines, 3)


def target_specs(host, mipsel, smoke, ran):
    """The pairs to run on mipsel (those the host ran), at their mipsel
    size (smoke: the tiny one), with the commands of both builds."""
    specs = []
    for label, prog, case, ref, ref_label, sizes, goal, at in WORKLOADS:
        if (label, ref_label) not in ran:
            continue
        if not all(os.path.exists(program(b, prog, v)) for b in (host, mipsel) for v in ("brisk", ref)):
            print("skipped on mipsel (not built): %s vs %s" % (label, ref_label), file=sys.stderr)
            continue
        at = at if isinstance(at, list) else [at]
        if smoke:
            at = [(min(sizes[0][0], 100), 1)]
        for n, reps in at:
            s = dict(label=label, prog=prog, case=case, ref=ref, ref_label=ref_label, goal=goal, n=n, reps=reps,
                     limit=MIPSEL_LIMIT.get(prog, target.LIMIT))
            for side, variant in (("brisk", "brisk"), ("ref", ref)):
                args = [case_of(case, variant), str(n), str(reps)]
                s["mipsel_cmd_" + side] = [program(mipsel, prog, variant)] + args
                s["host_cmd_" + side] = [program(host, prog, variant)] + args
            specs.append(s)
    # The longest runs first, so that they do not end the run alone.
    return sorted(specs, key=lambda s: -s["limit"])


def main():
    args = sys.argv[1:]
    build = os.path.abspath(args[0])
    mipsel = os.path.abspath(args[args.index("--mipsel") + 1]) if "--mipsel" in args else None
    quick, smoke = "--quick" in args, "--smoke" in args
    use_callgrind = not smoke and "--no-callgrind" not in args
    only = args[args.index("--only") + 1] if "--only" in args else None
    runs, warmup, rounds = (3, 0, 1) if quick else (3, 1, 3)
    # Programs slower than this (libbrisk side) are not run under callgrind,
    # which takes some fifty times as long.
    callgrind_max = 0.3 if quick else 3.0
    jobs = int(os.environ.get("BENCH_JOBS") or os.cpu_count() or 2)
    icount = None
    if mipsel and not smoke:
        icount = target.find_icount(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
        if not icount:
            raise SystemExit("mips-icount not found: name it in MIPS_ICOUNT, or leave mipsel out (--no-mipsel)")
    load_before = os.getloadavg()
    rows = []
    checked = {}  # the .heap runs, once each
    tmp = tempfile.mkdtemp(prefix="bench-")
    for label, prog, case, ref, ref_label, sizes, goal, _ in WORKLOADS:
        if only and only not in label and only != prog:
            continue
        if not os.path.exists(program(build, prog, "brisk")) or not os.path.exists(program(build, prog, ref)):
            print("skipped (not built): %s vs %s" % (label, ref_label), file=sys.stderr)
            continue
        if smoke:
            sizes = [(min(sizes[0][0], 100), 1)]
        elif quick:
            light = [z for z in sizes if HEAVY not in z and ONCE not in z]
            sizes = [light[0], light[-1]] if len(light) > 1 else light
        for size in sizes:
            n, reps, heavy, once = size[0], size[1], HEAVY in size, HEAVY in size or ONCE in size
            for v in ("brisk", ref):
                if (prog, v, case, n, reps) not in checked:
                    checked[(prog, v, case, n, reps)] = run_checked(build, prog, v, case, n, reps, tmp)
            (cb, hb, ab), (cr, hr, ar) = (checked[(prog, v, case, n, reps)] for v in ("brisk", ref))
            row = dict(label=label, prog=prog, case=case, ref=ref, ref_label=ref_label, n=n, reps=reps,
                       goal=goal, same=cb == cr, heap_brisk=hb, heap_ref=hr, allocs_brisk=ab, allocs_ref=ar,
                       t_brisk=None, t_ref=None,
                       ratio=None, instr_brisk=None, instr_ref=None, heavy=heavy, once=once)
            row["cmd_brisk"] = [program(build, prog, "brisk"), case, str(n), str(reps)]
            row["cmd_ref"] = [program(build, prog, ref), case_of(case, ref), str(n), str(reps)]
            rows.append(row)
            print("%-34s %-22s %-12s %s" % (label, ref_label, fmt_size(n, reps),
                                            "ok" if row["same"] else "CHECKSUMS DIFFER"), file=sys.stderr)
    if not smoke:
        # The programs of a workload at one size, libbrisk's and every
        # reference's, timed side by side: libbrisk's once for all its pairs.
        groups = {}
        for r in rows:
            groups.setdefault((r["prog"], r["case"], r["n"], r["reps"]), []).append(r)
        for g in groups.values():
            cmds = list(dict.fromkeys([tuple(g[0]["cmd_brisk"])] + [tuple(r["cmd_ref"]) for r in g]))
            once = g[0]["once"]
            times = dict(zip(cmds, hyperfine([list(c) for c in cmds], 1 if once else runs, 0 if once else warmup,
                                             tmp, 1 if once else rounds)))
            for r in g:
                r["t_brisk"], r["t_ref"] = times[tuple(r["cmd_brisk"])], times[tuple(r["cmd_ref"])]
                r["ratio"] = r["t_brisk"] / r["t_ref"]
    load_after = os.getloadavg()  # before callgrind, which runs on every core
    if use_callgrind:
        with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
            futs = {}  # one count per command: a libbrisk program serves its pairs with every reference
            for i, r in enumerate(rows):
                if r["heavy"] or (r["t_brisk"] or 0) > callgrind_max:
                    continue
                for side in ("brisk", "ref"):
                    cmd = tuple(r["cmd_" + side])
                    if cmd not in futs:
                        futs[cmd] = pool.submit(instructions, list(cmd), tempfile.mkdtemp(dir=tmp))
                    r.setdefault("pending", []).append((side, futs[cmd]))
            for r in rows:
                for side, f in r.pop("pending", []):
                    r["instr_" + side] = f.result()
    text = table(rows)
    print(text)
    specs = []
    if mipsel:
        # A counted run keeps about two cores busy: qemu and mips-icount's reader.
        ran = set((r["label"], r["ref_label"]) for r in rows)
        specs = target.measure(target_specs(build, mipsel, smoke, ran), icount, os.path.join(mipsel, "brisk"),
                               smoke, max(1, jobs // 2) if not smoke else jobs)
        target_text = target.smoke_table(specs) if smoke else target.table(specs)
        print(target_text)
    agree = all(r["same"] for r in rows + specs)
    if smoke or only:  # a check or a partial run: the results of the last full run stay
        sys.exit(0 if agree else 1)
    results = os.path.join(os.path.dirname(build), "results")
    os.makedirs(results, exist_ok=True)
    with open(os.path.join(results, "bench.json"), "w") as f:
        json.dump(dict(quick=quick, smoke=smoke, runs=runs, rows=rows, target=specs,
                       source=os.environ.get("BENCH_SOURCE"),
                       load_before=load_before,
                       load_after=load_after), f, indent=1)
    with open(os.path.join(results, "bench.txt"), "w") as f:
        f.write(text + "\n")
    with open(os.path.join(results, "target.txt"), "w") as f:
        f.write(target_text + "\n" if specs else "")
    if not agree:
        print("some pairs disagree on their checksum: see DIFF", file=sys.stderr)
        sys.exit(1)


if __name__ == "__main__":
    main()
