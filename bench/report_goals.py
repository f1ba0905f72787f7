"""The goals judged in instructions on both targets, for report.py: each
row gives the host's and mipsel's ratios, and where a goal is missed, what
holds it, in figures of the same run.

Host: callgrind's counts of the pair, every size of the workload table and
the mipsel size (outside the host's loader). mipsel: mips-icount's counts
outside the dynamic loader at the mipsel size."""
import os
import re

import target

TREES = [("multiset<int> insert", "std::multiset"), ("multiset<int> insert+find+erase", "std::multiset"),
         ("set<int> insert+find+erase", "std::set"),
         ("map<int,unsigned> ++m[k]+find+erase", "std::map<int,unsigned>"),
         ("multimap<int,unsigned> insert+find+erase", "std::multimap<int,unsigned>")]
CORE = [("tree_base through its callbacks", "std::multiset, comparator by pointer")]
WORDS = [("map<string,unsigned> word count", "std::map<std::string,unsigned>")]
PUSH = [("vector<int> push_back", "std::vector"), ("vector<int> reserve+push_back", "std::vector")]
INTS = [("ostringstream << int", "std::ostringstream")]
DOUBLES = [("ostringstream << double", "std::ostringstream"), ("ofstream << double", "std::ofstream")]
# Beside the goal, not judged: the bare C calls the stream layer wraps.
DOUBLES_C = [("ostringstream << double", "snprintf %.6f"), ("ofstream << double", "fprintf %.6f")]
READ = [("ifstream >> int", "std::ifstream")]
GETLINE = ("getline, one line", "std::getline")
GETLINE_LIMIT = 2.0
TEXT_LIMIT = 44 * 1024


def spec(bench, pair):
    for s in bench.get("target") or []:
        if (s["label"], s["ref_label"]) == pair and s.get("ratio"):
            return s
    return None


def host_ratios(bench, pair):
    """Instruction ratios of the pair on the host: every counted size of
    the workload table, and the mipsel size."""
    out = [r["instr_brisk"] / r["instr_ref"] for r in bench["rows"]
           if (r["label"], r["ref_label"]) == pair and r["instr_brisk"] and r["instr_ref"]]
    s = spec(bench, pair)
    if s and target.ratio(s, "host"):
        out.append(target.ratio(s, "host"))
    return out


def span(xs):
    lo, hi = "%.2f" % min(xs), "%.2f" % max(xs)
    return lo if lo == hi else lo + "-" + hi


LIBCXX = " (libc++)"


def peers(pair):
    """The pair against the GNU C++ library and the same against libc++."""
    return [pair, (pair[0], pair[1] + LIBCXX)]


def peer_name(pair):
    return "libc++" if pair[1].endswith(LIBCXX) else "libstdc++"


def judge(bench, pairs, limit):
    """(text, met, pairs missing on mipsel, host rows missing, short text)
    of a goal over its pairs, each judged against the stronger of its two
    peers (the one libbrisk's ratio is higher against)."""
    parts, met, missing, worst = [], True, [], []
    every = [p for pair in pairs for p in peers(pair)]
    host_missing = [r for r in bench["rows"] if (r["label"], r["ref_label"]) in every and r["instr_brisk"]
                    and r["instr_ref"] and r["instr_brisk"] > limit * r["instr_ref"]]
    for pair in pairs:
        seen = [(p, host_ratios(bench, p), spec(bench, p)) for p in peers(pair)]
        seen = [x for x in seen if x[1] and x[2]]
        if not seen:
            parts.append("%s vs %s: not measured" % pair)
            met = False
            continue
        met = met and all(max(h) <= limit and s["ratio"] <= limit for p, h, s in seen)
        missing += [s for p, h, s in seen if s["ratio"] > limit]
        parts.append("%s: %s" % (pair[0], "; ".join("vs %s host %s, mipsel %.2f" % (
            p[1], span(h), s["ratio"]) for p, h, s in seen)))
        worst.append(max(seen, key=lambda x: max(max(x[1]), x[2]["ratio"])))
    short = ""
    if worst:
        h = max(worst, key=lambda x: max(x[1]))
        m = max(worst, key=lambda x: x[2]["ratio"])
        short = "worst host %.2f (vs %s), mipsel %.2f (vs %s)" % (max(h[1]), peer_name(h[0]), m[2]["ratio"],
                                                                 peer_name(m[0]))
        stronger = sorted(set(peer_name(x[0]) for x in worst))
        short += "; stronger peer: " + " and ".join(stronger)
    return "; ".join(parts), met, missing, host_missing, short


def per(s, x):
    return x / float(s["n"] * s["reps"])


def split(s):
    """Instructions per element on mipsel: the libbrisk program's own code,
    libbrisk.so, and the reference's own code and libstdc++.so."""
    b, r = s["mipsel_brisk"], s["mipsel_ref"]
    lb, ls = target.in_object(b, "libbrisk.so"), target.in_cxx(r)
    return dict(extra=per(s, target.outside_loader(b) - target.outside_loader(r)), lib_b=per(s, lb),
                lib_r=per(s, ls), own_b=per(s, target.in_object(b, s["mipsel_cmd_brisk"][0].rsplit("/", 1)[-1])),
                own_r=per(s, target.in_object(r, s["mipsel_cmd_ref"][0].rsplit("/", 1)[-1])))


def in_functions(s, *needles):
    """Instructions per element the libbrisk program spent on mipsel in the
    functions whose names hold any of needles."""
    return per(s, sum(k for fns in s["mipsel_brisk"]["top"].values() for k, fn in fns
                      if any(n in fn for n in needles)))


def held_words(missing, host_missing, profile):
    """The word count misses on the host alone, at its largest size."""
    r = max(host_missing, key=lambda x: (x["n"], x["instr_brisk"] / float(x["instr_ref"])))
    words = r["n"] * r["reps"]
    text = ("on the host at %s words (a vocabulary of %s) the libbrisk program executes %.0f instructions per word "
            "more than against %s (%.2f); it makes %s allocations against %s, a block for every key, where "
            "std::string keeps up to %d bytes inside the object (libbrisk's string is two pointers)" % (
                "{:,}".format(words), "{:,}".format(r["n"] // 20 + 100),
                (r["instr_brisk"] - r["instr_ref"]) / float(words), peer_name((r["label"], r["ref_label"])),
                r["instr_brisk"] / float(r["instr_ref"]),
                "{:,}".format(r["allocs_brisk"]), "{:,}".format(r["allocs_ref"]),
                22 if r["ref_label"].endswith(LIBCXX) else 15))
    tops = [profile(r["cmd_" + side]) for side in ("brisk", "ref")] if profile else None
    if tops and all(t[1] for t in tops):
        text += ("; callgrind's top functions, libbrisk: %s; reference: %s. The comparisons of the deeper tree take "
                 "the most on both sides: libbrisk's descents test the first bytes inline and call string::compare "
                 "(bytes ordered as signed values, a word at a time), the reference calls the C library's "
                 "vectorised memcmp" % tuple(", ".join("`%s` %.1f%%" % (where(name), share)
                                                       for share, name in t[1][:3]) for t in tops))
    return text


def where(name):
    """file:function of a callgrind name, the file's base name only, the
    function without its parameters (main is where the inlined code of a
    header lands)."""
    m = re.match(r"([^:]*\.[A-Za-z]+):(.*)$", name)
    f, fn = (os.path.basename(m.group(1)) + ":", m.group(2)) if m else ("", name)
    return f + fn.split("(")[0]


def held_trees(missing, host_missing, profile):
    if not missing:
        return ""
    s = max(missing, key=lambda x: x["ratio"])
    f = split(s)
    return ("on mipsel %s executes %.0f instructions per element more than %s (%s): libbrisk.so %.0f per element "
            "against its C++ library's %.0f, the programs' own code %.0f against %.0f; in libbrisk.so "
            "`insert_node` %.0f, `unlink_node` %.0f, `tree_base::erase` %.0f per element. The core's exported "
            "`insert_node` returns its iterator in memory (o32 returns every structure through a hidden pointer, "
            "which also pushes its last argument onto the stack) and, for a node that goes right, asks the comparator once more through its pointer (its side rule), "
            "where `_Rb_tree_insert_and_rebalance` is told the side and returns nothing; the -O2 reference "
            "inlines its descent with the comparison, the -Os program calls `tree_find` out of line" % (
                s["label"], f["extra"], s["ref_label"], "%.2f" % s["ratio"], f["lib_b"], f["lib_r"], f["own_b"],
                f["own_r"], in_functions(s, "insert_node"), in_functions(s, "unlink_node"),
                in_functions(s, "tree_base::erase")))


def held_core(missing, host_missing, profile):
    if not missing:
        return ""
    s = missing[0]
    f = split(s)
    return ("on mipsel %.0f instructions per element more: libbrisk.so %.0f per element against the C++ library's "
            "%.0f, the programs' own code %.0f against %.0f. The comparison is a call through a pointer on both "
            "sides (`core_less` %.0f per element); the core's descents, `tree_base::find` %.0f and "
            "`insert_equal` %.0f per element, are exported functions compiled position-independent, with the "
            "$gp set-up and GOT loads of every call out, where the reference's `_Rb_tree` code is inlined into "
            "the program" % (f["extra"], f["lib_b"], f["lib_r"], f["own_b"], f["own_r"],
                             in_functions(s, "core_less"), in_functions(s, "tree_base::find"),
                             in_functions(s, "insert_equal")))


def held_push(missing, host_missing, profile):
    if not missing:
        return ""
    parts = []
    for s in missing:
        f = split(s)
        q = in_functions(s, "malloc_usable_size", "sizeOfAllocatedMem")
        parts.append("%s vs %s: %.0f instructions more per push_back on mipsel, %.0f of them in libbrisk.so's "
                     "usable-size query%s" % (s["label"], s["ref_label"], f["extra"], q, "" if q else " (its cost is in the C "
                                                                                     "library, which has no symbols)"))
    return ("; ".join(parts) + ". The vector stores no capacity (its layout is two pointers), so every push_back "
            "asks the allocator how much its block holds (an exported call and the C library's "
            "malloc_usable_size), where std::vector compares two pointers")


def doubles_beside_c(bench):
    """The doubles against the bare C calls, with the stream layer's cost
    per item on mipsel."""
    parts = []
    for pair in DOUBLES_C:
        h, s = host_ratios(bench, pair), spec(bench, pair)
        if h and s:
            parts.append("%s vs %s: host %s, mipsel %.2f, %.0f instructions more per double there" % (
                pair[0], pair[1], span(h), s["ratio"], split(s)["extra"]))
    if not parts:
        return ""
    return (". Beside the goal, against the bare C calls: " + "; ".join(parts) + " (both sides print the same "
            "snprintf(\"%.6f\") text; the stream layer per item, the inserter's flags, width and precision and "
            "the write into the stream's buffer, can only add to it)")


def held_text(size):
    lb = size["libbrisk"]
    pic, vb, m16 = lb.get("pic"), lb.get("vbase"), size.get("mips16")
    text = "%s B over the limit" % "{:,}".format(lb["dot_text"] - TEXT_LIMIT)
    if pic and vb:
        text += ("; the o32 position-independent calling convention takes %s B of it ($gp set-up in %d functions "
                 "%s B, its saves and reloads %s B, %d loads of call targets from the GOT %s B), the constructors "
                 "and destructors of the %d classes with a virtual base %s B in %d bodies (see Size, start-up "
                 "and memory)" % (
                     "{:,}".format(sum(pic[k] for k in ("gp_setup", "gp_save", "gp_reload", "target_load"))),
                     pic["functions"], "{:,}".format(pic["gp_setup"]), "{:,}".format(pic["gp_save"] + pic["gp_reload"]),
                     pic["calls"], "{:,}".format(pic["target_load"]), len(vb["classes"]), "{:,}".format(vb["bytes"]),
                     vb["bodies"]))
    sp = lb.get("speed")
    if sp:
        text += "; the tree core built for speed (-O2) takes %s B more than at -Os" % "{:,}".format(
            sp["built"] - sp["small"])
    if m16:
        text += "; the same library as MIPS16e has %s B of .text, %s" % (
            "{:,}".format(m16["dot_text"]), "within the limit" if m16["dot_text"] <= TEXT_LIMIT else "over it too")
    return text


GOALS = [  # goal, pairs, limit, what holds a miss
    ("typed set, multiset, map, multimap (insert, find, erase) / libstdc++'s and libc++'s", TREES, 1.0, held_trees),
    ("tree_base through its callbacks / std::multiset with a function-pointer comparator", CORE, 1.0, held_core),
    ("map<string,unsigned> word count / std::map<std::string,unsigned>", WORDS, 1.0, held_words),
    ("vector<int>::push_back, without and with reserve / std::vector", PUSH, 1.2, held_push),
    ("ints into ostringstream / std::ostringstream", INTS, 0.8, None),
    ("doubles into ostringstream and ofstream / libstdc++'s and libc++'s", DOUBLES, 1.0, None),
    ("ifstream >> int / std::ifstream, user-space instructions", READ, 1.0, None),
]


def getline_goal(bench):
    """(short, met, detail) of the long-line goal: every size on the host
    (time and instructions) and on mipsel (instructions), against the
    stronger peer."""
    limit = GETLINE_LIMIT
    short, detail, met = [], [], True
    for pair in peers(GETLINE):
        rows_ = sorted((r for r in bench["rows"] if (r["label"], r["ref_label"]) == pair and r["ratio"]),
                       key=lambda r: r["n"])
        specs = sorted((s for s in bench.get("target") or [] if (s["label"], s["ref_label"]) == pair),
                       key=lambda s: s["n"])
        if not rows_:
            continue
        cells = []
        for r in rows_:
            ir = r["instr_brisk"] / r["instr_ref"] if r["instr_brisk"] and r["instr_ref"] else None
            met = met and r["ratio"] <= limit and ir is not None and ir <= limit
            cells.append("%d MiB time %.2f, instructions %s" % (r["n"] >> 20, r["ratio"],
                                                                "%.2f" % ir if ir else "not counted (too slow)"))
        for s in specs:
            if s.get("mipsel_brisk") and s.get("mipsel_ref"):
                met = met and s["ratio"] <= limit
                cells.append("mipsel %d MiB %.2f" % (s["n"] >> 20, s["ratio"]))
            else:
                met = False
                cells.append("mipsel %d MiB: %s over %d s" % (
                    s["n"] >> 20, "libbrisk" if not s.get("mipsel_brisk") else "the reference", s["limit"]))
        detail.append("vs %s: %s" % (pair[1], "; ".join(cells)))
        big = rows_[-1]
        short.append("vs %s %d MiB: time %.2f%s" % (peer_name(pair), big["n"] >> 20, big["ratio"], (
            ", mipsel %d MiB %s" % (specs[-1]["n"] >> 20, "%.2f" % specs[-1]["ratio"] if specs[-1].get("ratio")
                                    else "over %d s" % specs[-1]["limit"])) if specs else ""))
    if not short:
        return "not measured", False, ""
    return "; ".join(short), met, "; ".join(detail)


def instructions_met(bench):
    """Whether every instruction ratio of the long-line goal, host and
    mipsel, is within its limit (so that only the host's time misses)."""
    ok = False
    for pair in peers(GETLINE):
        for r in bench["rows"]:
            if (r["label"], r["ref_label"]) == pair and r["ratio"]:
                if not (r["instr_brisk"] and r["instr_ref"] and r["instr_brisk"] <= GETLINE_LIMIT * r["instr_ref"]):
                    return False
                ok = True
        for t in bench.get("target") or []:
            if (t["label"], t["ref_label"]) == pair and not (t.get("ratio") and t["ratio"] <= GETLINE_LIMIT):
                return False
    return ok


def growth(bench):
    """How libbrisk's time per MiB of the line moves with its length."""
    rs = sorted((r for r in bench["rows"] if (r["label"], r["ref_label"]) == GETLINE and r["t_brisk"]),
                key=lambda r: r["n"])
    if len(rs) < 2:
        return ""
    per = lambda r, k: r[k] / (r["n"] / float(1 << 20)) * 1e3
    a, b = rs[0], rs[-1]
    return (". Time per MiB of the line, libbrisk: %.1f ms at %d MiB, %.1f ms at %d MiB (std::getline %.1f and "
            "%.1f)%s" % (per(a, "t_brisk"), a["n"] >> 20, per(b, "t_brisk"), b["n"] >> 20, per(a, "t_ref"),
                         per(b, "t_ref"), ": libbrisk's grows with the length, the read is not linear"
                         if per(b, "t_brisk") > 2 * per(a, "t_brisk") else ""))


def rows(bench, size, profile=None):
    """(goal, short figures, limit, met, details) rows of the goals in
    instructions; profile(cmd) gives callgrind's (total, [(share,
    function)]) of a host program, for a goal missed on the host alone."""
    out = []
    for name, pairs, limit, held in GOALS:
        text, met, missing, host_missing, short = judge(bench, pairs, limit)
        why = held(missing, host_missing, profile) if not met and held and (missing or host_missing) else ""
        if why:
            text += ". Held by: " + why
        if pairs is DOUBLES:
            text += doubles_beside_c(bench)
        out.append((name + " (instructions, host and mipsel)", short or "not measured", "<= %.1f" % limit, met,
                    text))
    short, met, detail = getline_goal(bench)
    if not met and instructions_met(bench):
        detail = ("Held by: the host's time where the instructions are within: the descriptor buffer reads the "
                  "line with read(2) calls of at most 240 bytes, its area's size, where the GNU C++ library's "
                  "filebuf reads 8 KiB at a time; " + detail)
    out.append(("getline of one line of 1, 4 and 16 MiB / std::getline (host time and instructions, mipsel "
                "instructions)", short, "<= %.1f" % GETLINE_LIMIT, met, detail + growth(bench)))
    lb = size["libbrisk"]
    met = lb["dot_text"] <= TEXT_LIMIT
    out.append(("libbrisk.so .text, mipsel -Os", "%s B (%.1f KiB)" % ("{:,}".format(lb["dot_text"]),
                                                                     lb["dot_text"] / 1024.0),
                "<= 44 KiB", met, "" if met else "Held by: " + held_text(size)))
    return out
