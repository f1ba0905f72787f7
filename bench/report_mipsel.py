"""The mipsel parts of docs/performance.md, for report.py: the goals judged
on the instruction ratios measured there, a line of figures per group of
workloads, the start-up findings and the profiles of the pairs that miss
their goal on mipsel."""
import os

import target
from fmt import fmt_count

STARTUP_LIMIT = 1.10  # libbrisk hello / printf-only hello loading one empty shared object


def within(ratio, limit, strict):
    return ratio < limit if strict else ratio <= limit


def pairs(bench, keep):
    return [s for s in bench.get("target") or [] if keep(s) and s.get("ratio")]


def fsize(s):
    return "{:,}".format(s["n"]) + (" x%d" % s["reps"] if s["reps"] > 1 else "")


def goal(bench, group, limit, strict):
    """(text, met) of one goal's group of pairs on mipsel."""
    g = pairs(bench, lambda s: s["goal"] == group)
    if not g:
        return "mipsel: not measured", False
    worst = max(g, key=lambda s: s["ratio"])
    n = sum(1 for s in g if within(s["ratio"], limit, strict))
    return ("mipsel: worst instruction ratio %.2f (%s vs %s, %s); %d of %d pairs within"
            % (worst["ratio"], worst["label"], worst["ref_label"], fsize(worst), n, len(g)), n == len(g))


def startup_goal(size):
    """The start-up goal row: (goal, measured, limit, met)."""
    sm = size.get("startup_mipsel")
    if not sm:
        return ("start-up of the libbrisk hello / printf-only hello loading one empty shared object (mipsel, "
                "instructions)", "not measured", "<= %.2f" % STARTUP_LIMIT, False)
    b, e = sm["brisk"]["total"], sm["empty"]["total"]
    return ("start-up of the libbrisk hello / printf-only hello loading one empty shared object (mipsel, "
            "instructions from exec to exit)", "%s / %s = %.2f" % ("{:,}".format(b), "{:,}".format(e), b / e),
            "<= %.2f" % STARTUP_LIMIT, b / e <= STARTUP_LIMIT)


def line(bench, keep):
    """The mipsel ratios of the pairs kept, with what each library's own
    object executed."""
    g = pairs(bench, keep)
    if not g:
        return ""
    parts = []
    for s in g:
        b, r = s["mipsel_brisk"], s["mipsel_ref"]
        lib_r = target.in_cxx(r)
        parts.append("%s %.2f of %s (libbrisk.so %s of %s%s)" % (
            s["label"], s["ratio"], s["ref_label"], fmt_count(target.in_object(b, "libbrisk.so")),
            fmt_count(target.outside_loader(b)),
            "; its C++ library %s of %s" % (fmt_count(lib_r), fmt_count(target.outside_loader(r))) if lib_r else ""))
    return ("On mipsel, in instructions outside the dynamic loader at the sizes of the mipsel table: "
            + "; ".join(parts) + ".")


def startup_findings(size):
    sm = size.get("startup_mipsel")
    if not sm:
        return ""
    b, e, lb = sm["brisk"], sm["empty"], sm["libbrisk"]
    total = lambda x: sum(x["bindings"].values())
    extra = total(b) - total(e)
    k = lb["load_kinds"]
    limit = int(e["total"] * STARTUP_LIMIT)
    text = ("On mipsel the libbrisk hello executes %s instructions from exec to exit, %.2f of the %s of the printf-only "
            "hello loading one empty shared object; the dynamic loader executes %s of them (%s for the empty object's "
            "hello). The loader looks up %d symbols for the libbrisk hello against %d. At load it resolves every "
            "global GOT entry but those of the functions it calls in other objects, which point at lazy stubs until "
            "their first call: for libbrisk.so's %d entries and its %d relocations that name a symbol%s it makes %d "
            "lookups, %d of the exported objects a program may hold copies of (cmake/copied_data.list: the standard "
            "streams, eAbortCause and the like, which stay interposable), %d of its own functions that a program may "
            "replace and %d of the C library's; its vtables and VTTs bind to its own definitions. While its "
            "initialiser builds cin, cout and cerr it makes %d first calls through lazy stubs (%s); main makes %d "
            "lookups, the exit %d." % (
                "{:,}".format(b["total"]), b["total"] / e["total"], "{:,}".format(e["total"]), "{:,}".format(b["loader"]),
                "{:,}".format(e["loader"]), total(b), total(e), lb["global_got"], lb["symbolic"],
                " (%s)" % ", ".join(lb["symbolic_names"]) if lb["symbolic_names"] else "", lb["load"], k["data"],
                k["functions"], k["libc"], lb["init"], ", ".join(lb["init_symbols"]) or "none", b["bindings"]["main"],
                b["bindings"]["exit"]))
    if sm.get("lookup_cost"):
        over = b["total"] - e["total"]
        text += (" One lookup costs about %s instructions (the libbrisk hello with every stub bound at start, "
                 "LD_BIND_NOW=1, executes %s more for %d more lookups), so the %d extra lookups come to about %s "
                 "instructions at that average; the libbrisk hello executes %s above the floor." % (
                     "{:,}".format(round(sm["lookup_cost"])), "{:,}".format(sm["bind_now"]["total"] - b["total"]),
                     sm["bind_now"]["extra_lookups"], extra, "{:,}".format(int(extra * sm["lookup_cost"])),
                     "{:,}".format(over)))
        if b["total"] > limit:
            text += (" Within %.2f the hello would execute at most %s: %s fewer, about %d lookups." % (
                STARTUP_LIMIT, "{:,}".format(limit), "{:,}".format(b["total"] - limit),
                round((b["total"] - limit) / sm["lookup_cost"])))
    return text


def profiles(bench, limits):
    """Markdown for the mipsel pairs that miss their goal: where each
    program's instructions go, by object and by function (mips-icount
    --top, objects with symbols only: the cross C library and loader have
    none)."""
    out = []
    for s in bench.get("target") or []:
        if not s.get("ratio") or s["goal"] not in limits or within(s["ratio"], *limits[s["goal"]]):
            continue
        b, r = s["mipsel_brisk"], s["mipsel_ref"]
        out.append("`%s` against `%s`, %s, on mipsel (%.2f): instructions by object, and the top functions of "
                   "each program:" % (" ".join([os.path.basename(s["mipsel_cmd_brisk"][0])] + s["mipsel_cmd_brisk"][1:]),
                                      os.path.basename(s["mipsel_cmd_ref"][0]), fsize(s), s["ratio"]))
        out.append("")
        out.append("| libbrisk program | instructions | reference | instructions |")
        out.append("|---|--:|---|--:|")
        out.append("| *by object* | | | |")
        for x, y in zip_long(by_object(b), by_object(r)):
            out.append("| %s | %s | %s | %s |" % (x[0], fmt_count(x[1]), y[0], fmt_count(y[1])))
        out.append("| *by function* | | | |")
        for x, y in zip_long(top(b), top(r)):
            out.append("| %s | %s | %s | %s |" % (code(x[0]), fmt_count(x[1]), code(y[0]), fmt_count(y[1])))
        out.append("")
    return "\n".join(out)


def by_object(c):
    """The objects outside the loader that executed at least 0.5% of it."""
    least = target.outside_loader(c) / 200
    return sorted(((os.path.basename(o), n) for o, n in c["objects"].items() if not target.is_loader(o) and n >= least),
                  key=lambda x: -x[1])


def top(c, n=target.TOP):
    """The busiest functions of every object with symbols, each at least
    0.5% of the instructions outside the loader."""
    least = target.outside_loader(c) / 200
    every = [(short(fn), k) for fns in c["top"].values() for k, fn in fns if k >= least]
    return sorted(every, key=lambda x: -x[1])[:n]


STD_STRING = "std::__cxx11::basic_string<char, std::char_traits<char>, std::allocator<char> >"


def short(name, width=100):
    name = name.replace(STD_STRING, "std::string")
    return name if len(name) <= width else name[:width - 3] + "..."


def zip_long(a, b):
    k = max(len(a), len(b))
    pad = lambda l: l + [("", None)] * (k - len(l))
    return list(zip(pad(a), pad(b)))


def code(name):
    return "`%s`" % name.replace("|", "\\|") if name else ""
