#!/usr/bin/env python3
"""Writes docs/performance.md (and the chart docs/performance.png) from the
results of one run of bench.py and size.py, with the goals marked met or
not met, on the host and on mipsel (report_mipsel.py). Every figure on the
page comes from those results or from the profiles taken here. A --quick
run's page goes to build/performance/ instead, leaving the committed one
alone. $BENCH_DIR takes the place of build-bench.

  report.py ROOT [--no-profile]"""
import datetime
import json
import os
import platform
import re
import subprocess
import sys

import footprint
import report_goals
import report_mipsel
from fmt import fmt_size, markdown

PROFILE_ROWS = 8  # functions listed per profile


def sh(cmd):
    try:
        return subprocess.run(cmd, shell=True, capture_output=True, text=True).stdout.strip()
    except OSError:
        return ""


def machine(bench, size):
    cpu = re.search(r"model name\s*:\s*(.*)", open("/proc/cpuinfo").read())
    osr = re.search(r'PRETTY_NAME="(.*)"', open("/etc/os-release").read()) if os.path.exists("/etc/os-release") else None
    return [
        ("processor", "%s, %d cores online" % (cpu.group(1) if cpu else platform.processor(), os.cpu_count() or 0)),
        ("system", "%s, Linux %s" % (osr.group(1) if osr else "?", platform.release())),
        ("host compiler", sh("g++ --version | head -1")),
        ("cross compiler", sh("mipsel-linux-gnu-g++ --version | head -1")),
        ("C library", sh("ldd --version | head -1")),
        ("C++ libraries", "libstdc++ of each compiler; LLVM libc++ %s (Debian's packages, for mipsel unpacked into "
         "build/libcxx-mipsel)" % (sh("dpkg-query -W -f='${Version}' libc++1-14") or "?")),
        ("source measured", "workloads: commit %s; size and start-up: commit %s" % (
            bench.get("source") or "not recorded", size.get("source") or "not recorded")),
        ("tools", "%s, %s, %s, mips-icount" % (sh("hyperfine --version"), sh("valgrind --version"),
                                                sh("qemu-mipsel --version | head -1"))),
    ]


def profile(cmd, cwd):
    """Self cost of the top functions (callgrind), as (share, name)."""
    out = os.path.join(cwd, "profile.out")
    subprocess.run(["valgrind", "--tool=callgrind", "--callgrind-out-file=" + out] + cmd,
                   capture_output=True, cwd=cwd)
    text = sh("callgrind_annotate --threshold=100 %s" % out)
    total = re.search(r"([\d,]+) \(100.0%\)\s+PROGRAM TOTALS", text)
    rows = []
    for line in text.split("\n"):
        m = re.match(r"\s*([\d,]+) \(\s*([\d.]+)%\)\s+(\S.*)$", line)
        if m and "PROGRAM TOTALS" not in line:
            name = m.group(3)
            name = re.sub(r"\s*\[[^\]]*\]$", "", name)
            name = name.split(":", 1)[1] if name.startswith(("/", "???")) and ":" in name else name
            rows.append((float(m.group(2)), name))
        if len(rows) >= PROFILE_ROWS:
            break
    return (int(total.group(1).replace(",", "")) if total else None), rows


def syscalls(cmd, cwd):
    """read and write system calls of a program (strace -f -c), or None."""
    out = os.path.join(cwd, "strace.out")
    r = subprocess.run(["strace", "-f", "-c", "-e", "trace=read,write,writev", "-o", out] + cmd,
                       capture_output=True, cwd=cwd)
    if r.returncode != 0 or not os.path.exists(out):
        return None
    n = 0
    for line in open(out):
        p = line.split()
        if len(p) >= 5 and p[-1] in ("read", "write", "writev"):
            n += int(p[3])
    return n


def row(bench, label, ref_label, n=None, heavy=False):
    rs = [r for r in bench["rows"] if r["label"] == label and r["ref_label"] == ref_label
          and (n is None or r["n"] == n) and r.get("heavy", False) == heavy]
    return max(rs, key=lambda r: r["n"]) if rs else None


def row_counted(bench, r):
    """The largest row of r's pair that callgrind counted (the largest ones
    may be too slow for it)."""
    counted = [x for x in bench["rows"] if x["label"] == r["label"] and x["ref_label"] == r["ref_label"]
               and x["instr_brisk"] and x["instr_ref"]]
    return max(counted, key=lambda x: x["n"] * x["reps"]) if counted else None


def iratio(r, bench=None):
    """Instruction ratio of r; with bench, of the largest counted row of r's pair."""
    if bench is not None and r:
        r = row_counted(bench, r)
    return r["instr_brisk"] / r["instr_ref"] if r and r["instr_brisk"] and r["instr_ref"] else None


def share(profiles, prog, case, *needles):
    """Summed self cost (percent) of the profiled functions of prog's case
    whose names hold any of needles, or None when it was not profiled."""
    for r, cmd, total, top in profiles:
        if r["prog"] == prog and r["case"] == case:
            return sum(p for p, name in top if any(n in name for n in needles))
    return None


def per_item(r):
    """Extra instructions of the libbrisk program per element handled."""
    if not r or not r["instr_brisk"] or not r["instr_ref"]:
        return None
    return (r["instr_brisk"] - r["instr_ref"]) / float(r["n"] * r["reps"])


def fr(x, nd=2):
    return ("%." + str(nd) + "f") % x if x is not None else "-"


def findings(bench, size, calls, profiles):
    """What the figures mean, goal by goal; every number from this run."""
    out = []
    w = out.append

    def heading(title):
        if out:
            w("")
        w("### " + title)
        w("")

    def mipsel_line(keep):
        text = report_mipsel.line(bench, keep)
        if text:
            w("")
            w(text)

    t1 = row(bench, "multiset<int> insert", "std::multiset")
    t2 = row(bench, "multiset<int> insert+find+erase", "std::multiset")
    wc = row(bench, "map<string,unsigned> word count", "std::map<std::string,unsigned>")
    heading("Trees")
    if t1 and t2 and wc:
        w("At the largest sizes libbrisk's multiset takes %s (insert) and %s (insert, find, erase) of the "
          "reference's time and %s and %s of its instructions; the word count %s of the time and %s of the "
          "instructions." % (fr(t1["ratio"]), fr(t2["ratio"]), fr(iratio(t1, bench)), fr(iratio(t2, bench)),
                              fr(wc["ratio"]), fr(iratio(wc, bench))))
    w("The tree's rules are written once: the typed templates run the descent that finds a key's place")
    w("inline with their own ordering (brisk/tree_rules.h), and link, rebalance and erase through the core in")
    w("libbrisk.so, as std::multiset calls `_Rb_tree_insert_and_rebalance` in libstdc++.so. Node allocation")
    w("is the same on both sides, one malloc per element.")
    if t1 and t2:
        w("")
        w("In the multiset libbrisk executes %s and %s more instructions per element than std::multiset. The node "
          "header is three words, the colour kept in bit 0 of the parent word (the library's node layout, a word "
          "less per node than std::multiset's)."
          % (fr(per_item(row_counted(bench, t1)), 0), fr(per_item(row_counted(bench, t2)), 0)))
    cmp_share = share(profiles, "wordcount", "count", "string::compare")
    heap_share = share(profiles, "wordcount", "count", "malloc", "free", "rangeInitialize")
    if cmp_share:
        w("")
        w("The word count looks each word up as a view of the text on both sides and builds a string only for a "
          "new word. `string::compare` takes %.0f%% of the libbrisk program's instructions there, malloc, free and "
          "the strings' construction %.0f%% (profile below)." % (cmp_share, heap_share or 0))
    mipsel_line(lambda s: s["goal"] == "tree")
    heading("Formatting")
    si = row(bench, "ostringstream << int", "std::ostringstream")
    sd = row(bench, "ostringstream << double", "std::ostringstream")
    sdc = row(bench, "ostringstream << double", "snprintf %.6f")
    fi = row(bench, "ofstream << int", "std::ofstream")
    if si and sd and sdc and fi:
        pf_share = share(profiles, "format", "ss_int", "printf", "_itoa", "_IO_")
        w("`ostringstream << int` takes %s of std::ostringstream's time (%s of its instructions)%s. "
          "Doubles go through snprintf on both sides, so there the two are close (%s of the time against "
          "std::ostringstream); against bare snprintf(\"%%.6f\") into a buffer (%s) the stream layer can only add "
          "cost, since floating-point text stays with the C library."
          % (fr(si["ratio"]), fr(iratio(si, bench)),
             (": the C library's printf machinery (snprintf(\"%%d\") for every int) takes %.0f%% of the libbrisk "
              "program's instructions (profile below)" % pf_share) if pf_share else "",
             fr(sd["ratio"]), fr(sdc["ratio"])))
    if calls.get("format_brisk") and calls.get("format_std"):
        w("")
        w("Into a file, libbrisk's `ofdstreambuf` writes its 255-character put area with one write(2) each time "
          "it fills: formatting 1,000,000 ints into an ofstream took %s read/write calls against %s for "
          "std::ofstream (8 KiB buffer)." % ("{:,}".format(calls["format_brisk"]), "{:,}".format(calls["format_std"])))
    mipsel_line(lambda s: s["goal"] == "format")
    heading("Reading")
    rf = row(bench, "ifstream >> int", "std::ifstream")
    rc = row(bench, "cin >> int (pipe)", "std::cin")
    ru = row(bench, "cin >> int (pipe)", "std::cin, unsynced")
    if rf and rc and ru:
        w("`ifstream >> int` takes %s of std::ifstream's time while executing %s of its instructions; `cin >> int` "
          "from a pipe takes %s of the time of std::cin as it is by default (synchronised with stdio) and %s of "
          "std::cin after sync_with_stdio(false)." % (fr(rf["ratio"]), fr(iratio(rf, bench)), fr(rc["ratio"]), fr(ru["ratio"])))
    if calls.get("parse_brisk") and calls.get("parse_std"):
        w("The time goes to the kernel: `ifdstreambuf` refills its 240-byte read area with one read(2) each "
          "time, %s calls for the 1,000,000 ints of the file against %s for std::ifstream."
          % ("{:,}".format(calls["parse_brisk"]), "{:,}".format(calls["parse_std"])))
    w("The read area's size is a rule of the library (a 256-byte buffer per stream, for small memory): the")
    w("time spent in those calls stays as long as the rule does, whatever the extractor costs.")
    mipsel_line(lambda s: s["goal"] == "parse")
    heading("Addresses")
    pf = row(bench, "IPAddr6::fromStr", "inet_pton")
    ps = row(bench, "IPAddr6::str", "inet_ntop")
    if pf and ps:
        faster = all(r["ratio"] < 1.0 for r in bench["rows"] if r["goal"] == "fromStr" and r["ratio"])
        w("`IPAddr6::fromStr` takes %s of inet_pton's time and %s of its instructions (%s). `IPAddr6::str` takes "
          "%s of inet_ntop's time and %s of its instructions, a heap block for the returned string included."
          % (fr(pf["ratio"]), fr(iratio(pf, bench)), "faster at every size" if faster else "not faster at every size",
             fr(ps["ratio"]), fr(iratio(ps, bench))))
    mipsel_line(lambda s: s["goal"] in ("fromStr", "str"))
    heading("Growth by push_back")
    vp = row(bench, "vector<int> push_back", "std::vector", 10**6)
    sv = row(bench, "svector<int> push_back", "std::vector")
    vr = row(bench, "vector<int> reserve+push_back", "std::vector")
    sp = row(bench, "string push_back", "std::string", 65536)
    sh_ = row(bench, "string push_back", "std::string", 1 << 20, heavy=True)
    vs = report_goals.spec(bench, ("vector<int> reserve+push_back", "std::vector"))
    query = report_goals.in_functions(vs, "sizeOfAllocatedMem", "malloc_usable_size") if vs else None
    if vp and sv and vr:
        w("`vector`'s appends grow by half the size again (max(size + 1, size + size / 2) elements, rounded to 8 "
          "bytes; reserve and resize stay exact): one vector<int> of 1,000,000 built by push_back took %s (%s "
          "allocations) against %s for std::vector (%s). With reserve() first it takes %s of std::vector's time, "
          "and svector, which doubles, %s; there libbrisk executes %s more instructions per push_back than "
          "std::vector (%s for svector): no capacity is stored, so each push_back asks the allocator for the "
          "block's usable size where std::vector compares two pointers%s."
          % (fmt_t(vp["t_brisk"]), "{:,}".format(vp["allocs_brisk"]), fmt_t(vp["t_ref"]),
             "{:,}".format(vp["allocs_ref"]), fr(vr["ratio"]), fr(sv["ratio"]), fr(per_item(vr), 0),
             fr(per_item(sv), 0),
             " (on mipsel the query takes %.0f instructions per push_back)" % query if query else ""))
    if sp:
        w("")
        w("`string` grows exactly, the library's rule for strings: room for the new length and the terminator, "
          "rounded to 8 bytes, so a string built by push_back moves to a new block whenever the allocator's slack "
          "runs out. To 64 KiB it takes %s of std::string's time%s. Exact growth trades copying for memory (the "
          "brisk figures in the heap column are the smaller ones at small sizes); a program that appends much to "
          "a string calls reserve() first." % (
              fr(sp["ratio"]), (", to 1 MiB (twice) %s against %s" % (fmt_t(sh_["t_brisk"]), fmt_t(sh_["t_ref"])))
              if sh_ else ""))
    mipsel_line(lambda s: s["prog"] == "vector" or s["case"] in ("push_back", "append"))
    heading("Size and start-up")
    lb = size["libbrisk"]
    sec = lb.get("sections", {})
    if sec:
        tables = sum(sec.get(k, 0) for k in (".dynsym", ".dynstr", ".hash", ".gnu.version", ".rel.dyn"))
        w("Of libbrisk.so's %.1f KiB of text (size(1)), the code (.text) is %.1f KiB and constants (.rodata) "
          "%.1f KiB; the dynamic symbol and relocation tables of its %d exported names (.dynsym, .dynstr, "
          ".hash, .gnu.version, .rel.dyn) take %.1f KiB, the mangled names (.dynstr) alone %.1f KiB; those tables "
          "shrink only with fewer or shorter exported names. The code alone %s the %d KiB of its goal (the row "
          "above says what it holds)."
          % (lb["text"] / 1024, sec.get(".text", 0) / 1024, sec.get(".rodata", 0) / 1024, lb["exports"],
             tables / 1024, sec.get(".dynstr", 0) / 1024,
             "fits in" if sec.get(".text", 0) <= report_goals.TEXT_LIMIT else "exceeds",
             report_goals.TEXT_LIMIT // 1024))
        w("")
    h = size["hello"]
    if h["brisk"]["instructions"] and h["libc"]["instructions"] and h["std"]["instructions"]:
        w("The libbrisk hello executes %s instructions from exec to exit, the printf-only one %s and the "
          "libstdc++ one %s: the difference to printf is loading one more shared object and building cin, "
          "cout and cerr (%d bytes of heap at main on the host, %d on mipsel; libstdc++ holds %d and %d, "
          "mostly its emergency exception pool)."
          % ("{:,}".format(h["brisk"]["instructions"]), "{:,}".format(h["libc"]["instructions"]),
             "{:,}".format(h["std"]["instructions"]), h["brisk"]["heap_main_host"], h["brisk"]["heap_main_mipsel"],
             h["std"]["heap_main_host"], h["std"]["heap_main_mipsel"]))
    he = size.get("hello_empty")
    if he:
        base = h["libc"]["startup"]
        w("")
        w("The printf-only hello linked against one empty shared object (one function, nothing else) starts in "
          "%.0f us, %s of the printf-only one, against %s for the libbrisk hello: loading a second shared object "
          "costs that much whatever it holds, so a program linked against libbrisk.so, which is a shared "
          "library, cannot start within less. What libbrisk adds beyond that floor (its relocations, and "
          "building cin, cout and cerr) is %s instructions (%s against %s), %+.0f us in this run's times%s."
          % (he["startup"] * 1e6, ratio_s(he["startup"] / base), ratio_s(h["brisk"]["startup"] / base),
             "{:,}".format(h["brisk"]["instructions"] - he["instructions"]),
             "{:,}".format(h["brisk"]["instructions"]), "{:,}".format(he["instructions"]),
             (h["brisk"]["startup"] - he["startup"]) * 1e6, spread(size)))
    text = report_mipsel.startup_findings(size)
    if text:
        w("")
        w(text)
    return "\n".join(out)


def spread(size):
    """How far the round medians of start-up moved, as text."""
    rounds = size.get("startup_rounds")
    if not rounds:
        return ""
    parts = ["%s %.0f-%.0f us" % (name, min(rounds[k]) * 1e6, max(rounds[k]) * 1e6)
             for k, name in (("brisk", "libbrisk"), ("empty", "empty object"), ("libc", "printf-only"))
             if rounds.get(k)]
    return "; the medians of the timing rounds ranged over " + ", ".join(parts) if parts else ""


def fmt_t(sec):
    return "%.2f ms" % (sec * 1e3) if sec < 10 else "%.1f s" % sec


def ratio_s(x):
    return "%.2f" % x


# goal group, goal, limit, whether strictly below it: judged on the host's
# time ratios and on mipsel's instruction ratios.
WORKLOAD_GOALS = (("tree", "tree workloads (set, multiset, map, multimap, the core, map word count)", 1.0, False),
                  ("format", "formatting workloads (ostringstream, ofstream)", 1.0, False),
                  ("parse", "reading and parsing workloads (ifstream >>, cin >>)", 1.0, False),
                  ("fromStr", "IPAddr6::fromStr / inet_pton", 1.0, True),
                  ("str", "IPAddr6::str / inet_ntop", 0.3, False))


def goals(bench, size, host_profile=None, uclibc=None):
    """(goal, short figures, limit, met, details) rows; uclibc: the figures
    of uclibc.py, judged beside glibc's where they differ."""
    out = []
    h = size["hello"]
    su = h["brisk"]["startup"] / h["libc"]["startup"]
    he = size.get("hello_empty")
    out.append(("start-up of the libbrisk hello / printf-only hello (host)", ratio_s(su), "<= 1.1", su <= 1.1,
                "%.0f us / %.0f us = %s%s" % (h["brisk"]["startup"] * 1e6, h["libc"]["startup"] * 1e6, ratio_s(su),
                                              "; printf-only loading one empty shared object: %s" % ratio_s(
                                                  he["startup"] / h["libc"]["startup"]) if he else "")))
    rss = h["brisk"]["maxrss_kib"] / h["libc"]["maxrss_kib"]
    out.append(("peak RSS of the libbrisk hello / printf-only hello (host)", ratio_s(rss), "<= 1.1", rss <= 1.1,
                "%d KiB / %d KiB = %s" % (h["brisk"]["maxrss_kib"], h["libc"]["maxrss_kib"], ratio_s(rss))))
    lb = size["libbrisk"]
    out.append(("libbrisk.so text, mipsel -Os (size(1): code, constants, symbol and relocation tables)",
                "%.1f KiB" % (lb["text"] / 1024), "<= 48 KiB", lb["text"] <= 49152,
                "%.1f KiB (%.2f of the limit; .text alone %.1f KiB)" % (lb["text"] / 1024, lb["text"] / 49152,
                                                                       lb["dot_text"] / 1024)))
    hm = h["brisk"]["heap_main_mipsel"]
    hu = uclibc["heap_main"]["brisk"] if uclibc else None
    out.append(("heap in use at the start of main, libbrisk hello on mipsel",
                "glibc %d B%s" % (hm, "; uClibc-ng %d B" % hu if hu is not None else ""), "<= 1536 B",
                hm <= 1536 and (hu is None or hu <= 1536),
                "usable sizes of the blocks in use (the C library's malloc_usable_size), so each C library's "
                "allocator slack is in the figure"))
    name, measured, limit, met = report_mipsel.startup_goal(size)
    short = measured.rsplit(" = ", 1)[-1]
    if uclibc:
        st = uclibc["startup"]
        ru = st["brisk"]["total"] / float(st["empty"]["total"])
        short = "glibc %s; uClibc-ng %.2f" % (short, ru)
        measured += "; on uClibc-ng %s / %s = %.2f" % ("{:,}".format(st["brisk"]["total"]),
                                                      "{:,}".format(st["empty"]["total"]), ru)
        met = met and ru <= report_mipsel.STARTUP_LIMIT
    out.append((name, "glibc " + short if not uclibc else short, limit, met, measured))
    rows = [r for r in bench["rows"] if r["ratio"] is not None]
    for goal, name, limit, strict in WORKLOAD_GOALS:
        g = [r for r in rows if r["goal"] == goal]
        on_mipsel, mipsel_met = report_mipsel.goal(bench, goal, limit, strict)
        lim = ("< " if strict else "<= ") + str(limit)
        if not g:
            out.append((name, "host: not measured", lim, False, "host: not measured; " + on_mipsel))
            continue
        worst = max(g, key=lambda r: r["ratio"])
        within = sum(1 for r in g if report_mipsel.within(r["ratio"], limit, strict))
        met = within == len(g)
        counted = [iratio(r) for r in g if iratio(r) is not None]
        mw = [s["ratio"] for s in report_mipsel.pairs(bench, lambda s: s["goal"] == goal)]
        short = "host time worst %s, %d of %d rows within; mipsel instructions worst %s" % (
            ratio_s(worst["ratio"]), within, len(g), ratio_s(max(mw)) if mw else "-")
        out.append((name, short, lim, met and mipsel_met,
                    "host: worst time ratio %s (%s vs %s, %s); %d of %d rows within; instruction ratios %s; %s" % (
                        ratio_s(worst["ratio"]), worst["label"], worst["ref_label"], fmt_size(worst["n"], worst["reps"]),
                        within, len(g), "%s to %s" % (ratio_s(min(counted)), ratio_s(max(counted))) if counted
                        else "not counted", on_mipsel)))
    m = size["strings100k"]
    bb = m["brisk"] - m["brisk_base"]
    refs = [(k, m[k] - m[k + "_base"]) for k in ("std", "libcxx") if k in m]
    strongest = min(refs, key=lambda x: x[1])
    r = bb / float(strongest[1])
    names = {"std": "std::string (libstdc++)", "libcxx": "std::string (libc++)"}
    out.append(("heap of 100,000 strings of 0-40 bytes, libbrisk / the stronger std::string, mipsel (objects "
                "included)", "%.3f (vs %s)%s" % (r, names[strongest[0]], "; libbrisk on uClibc-ng {:,} B, on glibc "
                                                 "{:,} B".format(uclibc["strings100k"], bb) if uclibc else ""),
                "<= 0.84", r <= 0.84,
                "libbrisk %d B; %s%s" % (bb, "; ".join("%s %d B (%.3f)" % (names[k], v, bb / float(v)) for k, v in refs),
                                         "; libbrisk on uClibc-ng %d B" % uclibc["strings100k"] if uclibc else "")))
    return out + report_goals.rows(bench, size, host_profile)


def optional_json(path):
    return json.load(open(path)) if os.path.exists(path) else None


def uclibc_table(u, size, bench):
    """The figures that differ between the C libraries, libbrisk on each."""
    g_sm, h = size["startup_mipsel"], size["hello"]
    st = u["startup"]
    out = ["libbrisk on uClibc-ng (%s, the sysroot scripts/uclibc.sh builds) and on glibc (%s), mipsel; the "
           "C++ libraries at hand are built for glibc alone, so on uClibc-ng libbrisk stands beside the C "
           "library only. Instructions by mips-icount, from exec to exit for start-up, outside the dynamic "
           "loader for formatting." % (", ".join(v.replace(".so", "") for v in u.get("version") or []) or "?",
                                       sh("mipsel-linux-gnu-readelf -V /usr/mipsel-linux-gnu/lib/libc.so.6 2>/dev/null"
                                          " | grep -o 'GLIBC_2\.[0-9]*' | sort -t. -k2 -n | tail -1")
                                       .replace("GLIBC_", "glibc ") or "glibc"), ""]
    head = ["figure", "uClibc-ng", "glibc"]
    lines = []
    for v, name in (("brisk", "libbrisk hello"), ("empty", "printf-only hello, one empty shared object"),
                    ("libc", "printf-only hello")):
        lines.append(["start-up, %s (instructions)" % name, "{:,}".format(st[v]["total"]),
                      "{:,}".format(g_sm[v]["total"])])
    lines.append(["start-up, libbrisk hello / one empty object", "%.2f" % (st["brisk"]["total"] / float(st["empty"]["total"])),
                  "%.2f" % (g_sm["brisk"]["total"] / float(g_sm["empty"]["total"]))])
    lines.append(["heap in use at main, libbrisk hello", "%d B" % u["heap_main"]["brisk"],
                  "%d B" % h["brisk"]["heap_main_mipsel"]])
    m = size["strings100k"]
    lines.append(["heap of 100,000 strings of 0-40 bytes, libbrisk", "{:,} B".format(u["strings100k"]),
                  "{:,} B".format(m["brisk"] - m["brisk_base"])])
    glibc_fmt = {s["case"]: s for s in bench.get("target") or [] if s["prog"] == "format" and s["ref"] == "libc"}
    for case, label in (("ss_int", "ostringstream << int / snprintf %d"),
                        ("ss_double", "ostringstream << double / snprintf %.6f"),
                        ("file_int", "ofstream << int / fprintf %d"),
                        ("file_double", "ofstream << double / fprintf %.6f")):
        f = u["format"].get(case)
        gs = glibc_fmt.get(case)
        if f:
            lines.append(["%s, %s (instructions)" % (label, "{:,}".format(f["n"])), "%.2f" % f["ratio"],
                          "%.2f" % gs["ratio"] if gs and gs.get("ratio") else "-"])
    return "\n".join(out) + "\n" + markdown(head, lines, 1)


def footprint_text(fp):
    return ("What a board holds to run each program on mipsel: the executable and every shared object it loads, "
            "the dynamic loader included, each stripped (`strip --strip-all`), and the program linked with "
            "-static, stripped. Every program is built -Os; each build of a program prints the same. hello is "
            "the benchmarks' cout hello, ledger an example in standard C++, routerd (bench/routerd) a router "
            "daemon of some 400 lines in standard C++ (configuration parsing, maps, strings, streams, address "
            "values) that libbrisk builds through its compatibility headers; netcalc and wordcount are written "
            "to libbrisk's own interface, so they have no peer builds. The C++ libraries have no uClibc-ng "
            "build at hand." + footprint_summary(fp["rows"]) + "\n\n" + footprint.report(fp["rows"]))


def footprint_summary(rows):
    """routerd's figures in one sentence: what the C++ side costs a board."""
    by = {r["build"]: r for r in rows if r["program"] == "routerd"}
    if not all(k in by for k in ("libbrisk, uClibc-ng", "libbrisk, glibc", "libstdc++, glibc")):
        return ""
    own = lambda r: (r["exe"] + r["cxx"]) / 1024.0
    text = (" For routerd the executable and its C++ libraries (and their support: libgcc_s, libatomic) come to "
            "%.0f KiB with libbrisk on glibc, %.0f KiB with libstdc++%s; the whole image on uClibc-ng is %.0f KiB, on glibc %.0f KiB with "
            "libbrisk and %.0f KiB with libstdc++; linked statically %.0f KiB (libbrisk, uClibc-ng), %.0f KiB "
            "(libbrisk, glibc) and %.0f KiB (libstdc++)%s." % (
                own(by["libbrisk, glibc"]),
                own(by["libstdc++, glibc"]),
                ", %.0f KiB with libc++" % own(by["libc++, glibc"]) if "libc++, glibc" in by else "",
                by["libbrisk, uClibc-ng"]["total"] / 1024.0, by["libbrisk, glibc"]["total"] / 1024.0,
                by["libstdc++, glibc"]["total"] / 1024.0, by["libbrisk, uClibc-ng"]["static"] / 1024.0,
                by["libbrisk, glibc"]["static"] / 1024.0, by["libstdc++, glibc"]["static"] / 1024.0,
                ", %.0f KiB (libc++)" % (by["libc++, glibc"]["static"] / 1024.0) if "libc++, glibc" in by else ""))
    return text


CHART = [  # label in the table, reference, chart title
    ("multiset<int> insert", "std::multiset"),
    ("vector<int> push_back", "std::vector"),
    ("svector<int> push_back", "std::vector"),
    ("string push_back", "std::string"),
    ("ostringstream << int", "std::ostringstream"),
]


def bench_dir(root):
    return os.path.join(root, os.environ.get("BENCH_DIR", "build-bench"))


def chart(bench, root, outpng):
    """ns per element against size, log-log, libbrisk solid, reference dashed."""
    d = os.path.join(bench_dir(root), "results")
    plots = []
    for k, (label, ref) in enumerate(CHART):
        rows = [r for r in bench["rows"] if r["label"] == label and r["ref_label"] == ref and r["t_brisk"]]
        if not rows:
            continue
        # Per size, the row with the most repetitions stands for it.
        by_n = {}
        for r in rows:
            if r["n"] not in by_n or r["reps"] > by_n[r["n"]]["reps"]:
                by_n[r["n"]] = r
        path = os.path.join(d, "chart%d.dat" % k)
        with open(path, "w") as f:
            for n in sorted(by_n):
                r = by_n[n]
                per = 1e9 / (r["n"] * r["reps"])
                f.write("%d %g %g\n" % (n, r["t_brisk"] * per, r["t_ref"] * per))
        plots.append("'%s' using 1:2 with linespoints lw 2 lc %d dt 1 title '%s (libbrisk)'" % (path, k + 1, label))
        if label != "svector<int> push_back":
            plots.append("'%s' using 1:3 with linespoints lw 1 lc %d dt 2 title '%s'" % (path, k + 1, ref))
    if not plots:
        return False
    script = """set terminal pngcairo size 900,560 font ',10' noenhanced
set output '%s'
set logscale xy
set xlabel 'size (elements, bytes for strings)'
set ylabel 'wall time per element or byte, ns (whole process)'
set key outside right top
set grid
plot %s
""" % (outpng, ", \\\n     ".join(plots))
    r = subprocess.run(["gnuplot"], input=script, text=True, capture_output=True)
    return r.returncode == 0


def main():
    root = os.path.abspath(sys.argv[1])
    do_profile = "--no-profile" not in sys.argv
    res = os.path.join(bench_dir(root), "results")
    bench = json.load(open(os.path.join(res, "bench.json")))
    size = json.load(open(os.path.join(res, "size.json")))
    table = open(os.path.join(res, "bench.txt")).read().rstrip()
    size_text = open(os.path.join(res, "size.txt")).read().rstrip()
    target_file = os.path.join(res, "target.txt")
    target_text = open(target_file).read().rstrip() if os.path.exists(target_file) else ""
    uclibc = optional_json(os.path.join(res, "uclibc.json"))
    footprint = optional_json(os.path.join(res, "footprint.json"))
    prof_dir = os.path.join(res, "profile")
    os.makedirs(prof_dir, exist_ok=True)
    g = goals(bench, size, (lambda cmd: profile(cmd, prof_dir)) if do_profile else None, uclibc)
    # A quick run's page is a check, not the record: it stays in the build tree.
    pagedir = os.path.join(root, "build", "performance") if bench.get("quick") else os.path.join(root, "docs")
    os.makedirs(pagedir, exist_ok=True)
    png = os.path.join(pagedir, "performance.png")
    have_chart = chart(bench, root, png)

    profiles = []
    if do_profile:
        seen = set()
        for r in bench["rows"]:
            if r["ratio"] is None or r["heavy"] or r["goal"] is None:
                continue
            limit = 0.3 if r["goal"] == "str" else 1.0
            if r["ratio"] <= limit or (r["prog"], r["case"]) in seen:
                continue
            seen.add((r["prog"], r["case"]))
            cmd = list(r["cmd_brisk"])
            # A mid size keeps callgrind quick; the mix of costs is the same.
            if r["n"] * r["reps"] > 200000:
                cmd[-1] = str(max(1, 200000 // r["n"])) if r["n"] <= 200000 else cmd[-1]
                if r["n"] > 200000:
                    cmd[-2] = "200000"
            cwd = os.path.join(res, "profile")
            os.makedirs(cwd, exist_ok=True)
            total, top = profile(cmd, cwd)
            profiles.append((r, cmd, total, top))

    calls = {}
    cwd = os.path.join(res, "syscalls")
    os.makedirs(cwd, exist_ok=True)
    for key, prog, case in (("parse", "parse", "file"), ("format", "format", "file_int")):
        for side, variant in (("brisk", "brisk"), ("std", "std")):
            exe = os.path.join(bench_dir(root), "host", "%s.%s" % (prog, variant))
            if os.path.exists(exe):
                cmd = [exe, case, "1000000", "1"]
                subprocess.run(cmd, cwd=cwd, capture_output=True)  # makes the input file
                calls[key + "_" + side] = syscalls(cmd, cwd)

    out = []
    w = out.append
    w("# Performance")
    w("")
    w("libbrisk side by side with what a user would pick instead: the GNU C++ library (libstdc++), LLVM's")
    w("libc++ and the C library. This page is written by `bench/run` (scripts/bench.sh, scripts/size.sh, then")
    w("bench/report.py); every figure on it was measured by that run. Run it again to regenerate the page on")
    w("your machine.")
    w("")
    w("Run of %s%s." % (datetime.datetime.now().strftime("%Y-%m-%d %H:%M"),
                        ", quick mode (two sizes per workload, three timed runs)" if bench.get("quick") else ""))
    w("")
    w("| machine | |")
    w("|---|---|")
    for k, v in machine(bench, size):
        w("| %s | %s |" % (k, v))
    if bench.get("load_before"):
        w("| load average (1, 5, 15 min) at the start and end of the timed runs | %s; %s |" % (
            ", ".join("%.1f" % x for x in bench["load_before"]), ", ".join("%.1f" % x for x in bench["load_after"])))
    w("")
    w("## Goals")
    w("")
    w("Each ratio is libbrisk's figure over the peer's. Every pair is measured against both C++ libraries and")
    w("judged against the stronger of the two (the one libbrisk's ratio is higher against). Time ratios are")
    w("judged as the goals state them; the instruction ratios do not move with the machine's load. On mipsel,")
    w("where qemu's time means nothing, a workload goal is judged on the instruction ratio outside the dynamic")
    w("loader (see Workloads on mipsel); a goal is met when both targets meet it. Figures on uClibc-ng stand")
    w("beside glibc's where they differ. The details of each goal follow the table.")
    w("")
    w("| goal | limit | figures | |")
    w("|---|---|---|---|")
    for k, (name, short, limit, met, detail) in enumerate(g):
        w("| %d. %s | %s | %s | %s |" % (k + 1, name, limit, short, "met" if met else "**not met**"))
    w("")
    w("### Goal details")
    w("")
    for k, (name, short, limit, met, detail) in enumerate(g):
        if detail:
            w("%d. %s: %s." % (k + 1, name, detail.rstrip(".")))
    w("")
    if uclibc:
        w("## uClibc-ng beside glibc")
        w("")
        w(uclibc_table(uclibc, size, bench))
        w("")
    if footprint and footprint.get("rows"):
        w("## Whole-image footprint")
        w("")
        w(footprint_text(footprint))
        w("")
    w("## What the figures mean")
    w("")
    w("What costs where a goal is missed:")
    w("")
    w(findings(bench, size, calls, profiles))
    w("")
    if profiles:
        w("### Profiles of the rows that miss their goal")
        w("")
        w("callgrind, self cost of the libbrisk program's top functions (data generation included):")
        w("")
        for r, cmd, total, top in profiles:
            w("`%s` (%s instructions):" % (" ".join([os.path.basename(cmd[0])] + cmd[1:]),
                                          "{:,}".format(total) if total else "?"))
            w("")
            w("| share | function |")
            w("|--:|---|")
            for share, name in top:
                w("| %.1f%% | `%s` |" % (share, name.replace("|", "\\|")))
            w("")
    mipsel_profiles = report_mipsel.profiles(bench, {g: (limit, strict) for g, _, limit, strict in WORKLOAD_GOALS})
    if mipsel_profiles:
        w("### Profiles on mipsel of the pairs that miss their goal")
        w("")
        w("mips-icount, instructions by object outside the dynamic loader, and the top functions of the objects")
        w("with a symbol table (the cross C library has none):")
        w("")
        w(mipsel_profiles)
    if target_text:
        w("## Workloads on mipsel")
        w("")
        w("Each pair is built for 32-bit little-endian MIPS: the libbrisk program and libbrisk.so with -Os, as")
        w("they ship, the reference with -O2 against the cross GNU C++ library or libc++ (Debian's mipsel build,")
        w("the same g++ with -nostdinc++ and libc++'s headers) and the C library. mips-icount runs each program")
        w("once under qemu-mipsel at one size, some tens of millions of instructions (the long line at two), and counts")
        w("every instruction the process executes, split by loaded object. The ratio compared is of the")
        w("instructions outside the dynamic loader: the loader's work (symbol lookup and relocation at start,")
        w("the first call through each lazy stub) is start-up, measured on its own under Size, start-up and")
        w("memory, and for a program linked with libstdc++.so it comes to over four million instructions on")
        w("mipsel, as much as some whole workloads here, so that the whole-process ratio, shown beside, credits")
        w("libbrisk with the reference's start-up. The host column is callgrind's count of the same pair at")
        w("the same size, outside the host's loader too. The harness that makes the data and the checksum")
        w("(bench/common.c) is the same code, compiled -O2, in both programs; the loops around the work take each")
        w("program's own flags.")
        w("")
        w(target_text)
        w("")
    w("## Workloads")
    w("")
    w("Each workload is one source (bench/*.cpp) built with -O2: against libbrisk alone (-fno-exceptions")
    w("-fno-rtti -nostdinc++, linked with the C library only) and against each reference: the GNU C++ library,")
    w("libc++ (\"(libc++)\" after the reference's name: the same g++ with -nostdinc++ and libc++'s headers, linked")
    w("with libc++ and libc++abi) or the C library. Both programs make the")
    w("same data from a fixed seed and must print the same checksum; the harness that makes the data and the")
    w("checksum (bench/common.c) is the same code, compiled -O2, in both. Times are medians of the whole process")
    w("(start-up and data generation included, the same in both): hyperfine times the programs of a workload at")
    w("one size, libbrisk's and every reference's, side by side in three rounds of three runs, the order reversed")
    w("every other round, and each figure is the median of its round medians (a full run; --quick takes one")
    w("round). `xR` repeats the work R times so that small sizes take measurable time; `(1 run)` rows are timed")
    w("once, and of them only the long line's are run under callgrind, when libbrisk's takes under 3 s. Instructions")
    w("are callgrind's count for the whole process; heap is the peak of the bytes in use (usable sizes) counted")
    w("by bench/heapcount.c, standing in for malloc. On a busy machine (see the load average above) the")
    w("times move from run to run by tens of percent; the instruction counts do not, and are the figures")
    w("to compare first.")
    w("")
    w(table)
    w("")
    if have_chart:
        w("![wall time per element against size](performance.png)")
        w("")
        w("Cost per element against size (whole-process time divided by elements handled).")
        w("")
    w("## Size, start-up and memory")
    w("")
    w(size_text)
    w("")
    doc = os.path.join(pagedir, "performance.md")
    open(doc, "w").write("\n".join(out).replace("\n\n\n", "\n\n"))
    print("wrote", doc, "and", png if have_chart else "(no chart)")


if __name__ == "__main__":
    main()
