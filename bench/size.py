#!/usr/bin/env python3
"""Size, start-up and memory of libbrisk beside the GNU C++ library.

  size.py ROOT [--quick]

Reads the mipsel library built with -Os (ROOT/build-bench/mipsel-lib), the
mipsel and host builds of the bench programs (ROOT/build-bench/mipsel and
ROOT/build-bench/host), and prints:
  - text, data and bss of libbrisk.so, per family (summed over the objects
    of each source directory), beside libstdc++.so.6 of the cross sysroot;
  - the "hello, world" programs (cout << ... << endl with libbrisk and with
    the GNU C++ library, printf alone): executable size, start-up time,
    instructions, peak RSS, heap in use at the start of main;
  - the start-up of the hello programs on mipsel in instructions, and what
    the dynamic loader does there for libbrisk.so (loader.py);
  - the heap that 100,000 strings of 0 to 40 bytes take on mipsel.
Results go to ROOT/build-bench/results/size.json and size.txt ($BENCH_DIR
takes the place of build-bench)."""
import glob
import json
import os
import re
import statistics
import subprocess
import sys
import tempfile

import loader
import target

FAMILIES = ["runtime", "string", "containers", "streams", "net"]
CROSS = "mipsel-linux-gnu-"


def berkeley(tool, path):
    """text, data, bss as size(1) counts them (text: every read-only
    allocated section, code, constants, symbol tables, relocations)."""
    out = subprocess.run([tool, path], capture_output=True, text=True, check=True).stdout
    t, d, b = out.split("\n")[1].split()[:3]
    return int(t), int(d), int(b)


def sections(tool, path):
    """Every section's size (size -A)."""
    out = subprocess.run([tool, "-A", path], capture_output=True, text=True, check=True).stdout
    res = {}
    for line in out.split("\n")[2:]:
        p = line.split()
        if len(p) == 3 and p[0].startswith("."):
            res[p[0]] = int(p[1])
    return res


def exports(nm, path):
    out = subprocess.run([nm, "-D", "--defined-only", path], capture_output=True, text=True, check=True).stdout
    return len([l for l in out.split("\n") if l.strip()])


def section(readelf, path, name):
    out = subprocess.run([readelf, "-SW", path], capture_output=True, text=True, check=True).stdout
    for line in out.split("\n"):
        m = re.search(r"\]\s+(\S+)\s+\S+\s+[0-9a-f]+\s+[0-9a-f]+\s+([0-9a-f]+)", line)
        if m and m.group(1) == name:
            return int(m.group(2), 16)
    return 0


def defined(nm, path):
    """(name, size, kind) of the sized symbols an ELF file defines."""
    out = subprocess.run([nm, "--defined-only", "-S", path], capture_output=True, text=True).stdout
    res = []
    for line in out.split("\n"):
        p = line.split()
        if len(p) == 4:
            res.append((p[3], int(p[1], 16), p[2].lower()))
    return res


def symbols_by_family(nm, objdir, lib):
    """The library's own symbol sizes, each symbol given to the family whose
    objects define it (an inline function that objects of several families
    carry counts once, for the first of them)."""
    owner = {}
    files = {}
    for f in FAMILIES:
        objs = glob.glob(os.path.join(objdir, f, "*.o"))
        files[f] = len(objs)
        for o in objs:
            for name, size, kind in defined(nm, o):
                owner.setdefault(name, f)
    fam = {f: dict(text=0, data=0, bss=0, files=files.get(f, 0)) for f in FAMILIES + ["other"]}
    for name, size, kind in defined(nm, lib):
        key = "text" if kind in "tr" else "data" if kind in "dgv" else "bss" if kind in "bs" else None
        if key:
            fam[owner.get(name, "other")][key] += size
    return fam


def pic_costs(objdump, lib):
    """Bytes of .text the o32 PIC calling convention takes: the $gp set-up
    of each function that calls out or reaches global data (lui, addiu,
    addu), its save in the frame, its reload after each call, and the load
    of each call's target into $t9 from the GOT (the callee computes its
    $gp from $t9, so a call the linker turned into bal keeps the load)."""
    out = subprocess.run([objdump, "-d", "--no-show-raw-insn", lib], capture_output=True, text=True,
                         check=True).stdout
    n = dict(gp_setup=0, gp_save=0, gp_reload=0, target_load=0)
    for line in out.split("\n"):
        m = re.match(r"\s+[0-9a-f]+:\s+(\S+)\s*(\S*)", line)
        if not m:
            continue
        op, a = m.groups()
        if (op == "lui" and a.startswith("gp,")) or (op == "addiu" and a.startswith("gp,gp,")) or a == "gp,gp,t9":
            n["gp_setup"] += 1
        elif op == "sw" and a.startswith("gp,"):
            n["gp_save"] += 1
        elif op == "lw" and a.startswith("gp,"):
            n["gp_reload"] += 1
        elif op == "lw" and a.startswith("t9,") and a.endswith("(gp)"):
            n["target_load"] += 1
    res = {k: 4 * v for k, v in n.items()}
    res["functions"] = n["gp_setup"] // 3
    res["calls"] = n["target_load"]
    return res


def vbase_structors(nm, lib):
    """Bytes of the constructors and destructors (every body: complete,
    base-object, deleting, and their virtual thunks) of the classes with a
    virtual base, the ones with a VTT."""
    out = subprocess.run([nm, "--defined-only", "-S", lib], capture_output=True, text=True).stdout
    syms = [p for p in (line.split() for line in out.split("\n")) if len(p) == 4]
    classes = set()
    for p in syms:
        m = re.match(r"_ZTT(\d+)(\w+)", p[3])
        if m:
            classes.add(m.group(2)[:int(m.group(1))])
    bodies = {}
    for p in syms:
        m = re.match(r"(?:_ZTv0_n\d+_|_Z)N(\d+)(\w+)", p[3])
        if m and p[2].lower() == "t":
            k = int(m.group(1))
            cls, rest = m.group(2)[:k], m.group(2)[k:]
            if cls in classes and re.match(r"(C[12]|D[012])E", rest):
                bodies[p[0]] = int(p[1], 16)  # aliased forms share an address: counted once
    return dict(classes=sorted(classes), bodies=len(bodies), bytes=sum(bodies.values()))


def code_bytes(tool, obj):
    """Bytes of the code sections of an object file (size -A)."""
    return sum(v for k, v in sections(tool, obj).items() if k.startswith(".text"))


def speed_cost(objdir, root):
    """What building the tree core for speed costs: the code of
    containers/tree.cpp as the library builds it (-O2) and compiled again
    with the library's own flags alone (-Os)."""
    flags = {}
    for line in open(os.path.join(objdir, "flags.make")):
        k, sep, v = line.partition(" = ")
        if sep:
            flags[k.strip()] = v.split()
    built = os.path.join(objdir, "containers", "tree.cpp.o")
    small = os.path.join(tempfile.mkdtemp(prefix="size-"), "tree.o")
    subprocess.run([CROSS + "g++"] + flags["CXX_DEFINES"] + flags["CXX_INCLUDES"] + flags["CXX_FLAGS"]
                   + ["-c", os.path.join(root, "containers", "tree.cpp"), "-o", small], check=True)
    return dict(file="containers/tree.cpp", built=code_bytes(CROSS + "size", built),
                small=code_bytes(CROSS + "size", small))


def startup_medians(cmds, rounds, runs):
    """Start-up time of each command: the programs are timed side by side
    in several rounds (so that a change of the machine's load hits all of
    them alike), and each one's figure is the median of its round medians. Returns
    the figures and, per command, the round medians."""
    out = "/tmp/size-hf.json"
    per = [[] for _ in cmds]
    for _ in range(rounds):
        subprocess.run(["hyperfine", "-N", "--style", "none", "--warmup", "20", "--runs", str(runs),
                        "--export-json", out] + cmds, check=True, capture_output=True)
        for i, r in enumerate(json.load(open(out))["results"]):
            per[i].append(r["median"])
    return [statistics.median(p) for p in per], per


def instructions(cmd):
    r = subprocess.run(["valgrind", "--tool=callgrind", "--callgrind-out-file=/dev/null"] + cmd,
                       capture_output=True, text=True)
    m = re.findall(r"Collected : (\d+)", r.stderr)
    return int(m[0]) if m else None


def maxrss(runstat, cmd, runs=21):
    vals = []
    for _ in range(runs):
        out = subprocess.run([runstat] + cmd, capture_output=True, text=True, check=True).stdout
        vals.append(int(out.split()[1]))
    return statistics.median(vals)


def heap_lines(cmd, env_extra=None):
    out = "/tmp/size-heap.txt"
    if os.path.exists(out):
        os.unlink(out)
    env = dict(os.environ, BENCH_HEAP_OUT=out, **(env_extra or {}))
    subprocess.run(cmd, env=env, check=True, capture_output=True)
    lines = {}
    for line in open(out).read().split("\n"):
        p = line.split()
        if not p:
            continue
        label = p[0] if p[0] != "peak" else "exit"
        q = p[1:] if label != "exit" else p
        lines[label] = {q[i]: int(q[i + 1]) for i in range(0, len(q), 2)}
    return lines


def qemu(path, *args):
    return ["qemu-mipsel", "-L", target.SYSROOT, path] + list(args)


def mipsel_count(x):
    return "%s (%s)" % ("{:,}".format(x["total"]), "{:,}".format(x["loader"]))


def kib(n):
    return "%.1f KiB" % (n / 1024.0)


def main():
    root = os.path.abspath(sys.argv[1])
    quick = "--quick" in sys.argv
    b = os.path.join(root, os.environ.get("BENCH_DIR", "build-bench"))
    icount = target.find_icount(root)
    if not icount:
        raise SystemExit("mips-icount not found: name it in MIPS_ICOUNT")
    lib = os.path.join(b, "mipsel-lib", "libbrisk.so")
    objdir = os.path.join(b, "mipsel-lib", "CMakeFiles", "brisk.dir")
    res = {"source": os.environ.get("BENCH_SOURCE")}

    t, d, z = berkeley(CROSS + "size", lib)
    res["libbrisk"] = dict(text=t, data=d, bss=z, dot_text=section(CROSS + "readelf", lib, ".text"),
                           file=os.path.getsize(lib), sections=sections(CROSS + "size", lib),
                           exports=exports(CROSS + "nm", lib))
    res["families"] = symbols_by_family(CROSS + "nm", objdir, lib)
    res["libbrisk"]["pic"] = pic_costs(CROSS + "objdump", lib)
    res["libbrisk"]["vbase"] = vbase_structors(CROSS + "nm", lib)
    res["libbrisk"]["speed"] = speed_cost(objdir, root)
    m16 = os.path.join(b, "mips16-lib", "libbrisk.so")
    if os.path.exists(m16):
        t, d, z = berkeley(CROSS + "size", m16)
        res["mips16"] = dict(text=t, data=d, bss=z, dot_text=section(CROSS + "readelf", m16, ".text"),
                             file=os.path.getsize(m16))
    std = os.path.realpath(os.path.join(target.SYSROOT, "lib", "libstdc++.so.6"))
    t, d, z = berkeley(CROSS + "size", std)
    res["libstdcxx"] = dict(text=t, data=d, bss=z, dot_text=section(CROSS + "readelf", std, ".text"),
                            file=os.path.getsize(std), name=os.path.basename(std))

    hosts = os.path.join(b, "host")
    mips = os.path.join(b, "mipsel")
    runstat = os.path.join(hosts, "runstat")
    hello = {}
    variants = ("brisk", "std", "libc") + (("libcxx",) if os.path.exists(os.path.join(mips, "hello.libcxx")) else ())
    # libbrisk's hello runs as size.sh prepared it, loading the library by its path.
    run = {v: os.path.join(hosts, "hello." + v + (".installed" if v == "brisk" else "")) for v in variants}
    empty = os.path.join(hosts, "hello.empty.installed")
    startup, rounds = startup_medians([run[v] for v in variants] + [os.path.join(hosts, "hello.brisk"), empty],
                              2 if quick else 7, 200)
    k = len(variants)
    res["hello_brisk_build_tree"] = dict(startup=startup[k], instructions=instructions([os.path.join(hosts, "hello.brisk")]))
    res["hello_empty"] = dict(startup=startup[k + 1], instructions=instructions([empty]))
    # The round medians of each program: how far start-up moves from round to round.
    res["startup_rounds"] = dict(zip(variants + ("brisk_build_tree", "empty"), rounds))
    for v, t in zip(variants, startup):
        h = {}
        hp, mp = os.path.join(hosts, "hello." + v), os.path.join(mips, "hello." + v)
        h["host_file"] = os.path.getsize(hp)
        h["host_text"], h["host_data"], h["host_bss"] = berkeley("size", hp)
        h["mipsel_file"] = os.path.getsize(mp)
        h["mipsel_text"], h["mipsel_data"], h["mipsel_bss"] = berkeley(CROSS + "size", mp)
        h["startup"] = t
        h["instructions"] = instructions([run[v]])
        h["maxrss_kib"] = maxrss(runstat, [run[v]])
        h["heap_main_host"] = heap_lines([hp + ".heap"])["main"]["in_use"]
        h["heap_main_mipsel"] = heap_lines(qemu(mp + ".heap"))["main"]["in_use"]
        hello[v] = h
    res["hello"] = hello
    res["startup_mipsel"] = loader.measure(mips, icount, tempfile.mkdtemp(prefix="size-"))

    many = {}
    strings = [v for v in ("brisk", "std", "libcxx") if os.path.exists(os.path.join(mips, "strings.%s.heap" % v))]
    for v in strings:
        m = heap_lines(qemu(os.path.join(mips, "strings.%s.heap" % v), "many", "100000", "1"))
        many[v] = m["exit"]["peak"]
    # What was already in use before (the runtime's own blocks) is not the strings'.
    for v in strings:
        m = heap_lines(qemu(os.path.join(mips, "strings.%s.heap" % v), "many", "0", "1"))
        many[v + "_base"] = m["exit"]["peak"]
    res["strings100k"] = many

    os.makedirs(os.path.join(b, "results"), exist_ok=True)
    json.dump(res, open(os.path.join(b, "results", "size.json"), "w"), indent=1)
    text = report(res)
    print(text)
    open(os.path.join(b, "results", "size.txt"), "w").write(text + "\n")


def report(res):
    out = []
    lb, ls = res["libbrisk"], res["libstdcxx"]
    out.append("mipsel -Os shared objects (size(1): text = code, constants, symbol and relocation tables)")
    out.append("| object | text | data | bss | .text alone | file |")
    out.append("|---|--:|--:|--:|--:|--:|")
    for name, x in (("libbrisk.so", lb), (ls["name"], ls)):
        out.append("| %s | %s | %s | %s | %s | %s |" % (name, kib(x["text"]), kib(x["data"]), kib(x["bss"]),
                                                       kib(x["dot_text"]), kib(x["file"])))
    if res.get("mips16"):
        x = res["mips16"]
        out.append("| libbrisk.so, MIPS16e (preset mipsel-mips16) | %s | %s | %s | %s | %s |" % (
            kib(x["text"]), kib(x["data"]), kib(x["bss"]), kib(x["dot_text"]), kib(x["file"])))
    pic, vb = lb.get("pic"), lb.get("vbase")
    if pic and vb:
        out.append("")
        out.append("Of libbrisk.so's .text (mipsel -Os), the o32 position-independent calling convention takes %s B: "
                   "$gp set up in %d functions (%s B), saved in their frames (%s B) and reloaded after calls (%s B), "
                   "and %d loads of a call's target from the GOT (%s B). The constructors and destructors of the %d "
                   "classes with a virtual base (%s) take %s B in %d bodies." % (
                       "{:,}".format(sum(pic[k] for k in ("gp_setup", "gp_save", "gp_reload", "target_load"))),
                       pic["functions"], "{:,}".format(pic["gp_setup"]), "{:,}".format(pic["gp_save"]),
                       "{:,}".format(pic["gp_reload"]), pic["calls"], "{:,}".format(pic["target_load"]),
                       len(vb["classes"]), ", ".join(vb["classes"]), "{:,}".format(vb["bytes"]), vb["bodies"]))
    sp = lb.get("speed")
    if sp:
        out.append("The tree core (%s) is built with -O2 inside the -Os library, for speed: its code takes %s B, "
                   "%s B more than at -Os (%s B)." % (sp["file"], "{:,}".format(sp["built"]),
                                                       "{:,}".format(sp["built"] - sp["small"]),
                                                       "{:,}".format(sp["small"])))
    out.append("")
    out.append("libbrisk.so per family (mipsel -Os): sizes of the library's own functions and constants (text), "
               "variables (data, bss), each given to the family whose objects define it")
    out.append("| family | files | text | data | bss |")
    out.append("|---|--:|--:|--:|--:|")
    tot = [0, 0, 0]
    for f in FAMILIES + ["other"]:
        x = res["families"][f]
        label = f if f != "other" else "other (start-up code the linker adds)"
        out.append("| %s | %s | %s | %s | %s |" % (label, x["files"] or "", kib(x["text"]), kib(x["data"]),
                                                  kib(x["bss"])))
        tot = [tot[0] + x["text"], tot[1] + x["data"], tot[2] + x["bss"]]
    out.append("| all symbols | | %s | %s | %s |" % (kib(tot[0]), kib(tot[1]), kib(tot[2])))
    out.append("| rest of the text: symbol, hash, version and relocation tables, stubs | | %s | | |"
               % kib(lb["text"] - tot[0]))
    out.append("")
    h, sm = res["hello"], res["startup_mipsel"]
    out.append('"hello, world" programs (start-up and instructions from exec to exit; on mipsel counted by '
               'mips-icount, the dynamic loader\'s share in brackets)')
    out.append("| program | exe host | exe mipsel (text+data+bss) | start-up host | instructions host | "
               "instructions mipsel | peak RSS host | heap at main host | heap at main mipsel |")
    out.append("|---|--:|--:|--:|--:|--:|--:|--:|--:|")
    names = {"brisk": "cout << ... << endl, libbrisk", "std": "cout << ... << endl, libstdc++",
             "libcxx": "cout << ... << endl, libc++", "libc": "printf only"}
    for v in [v for v in ("brisk", "std", "libcxx", "libc") if v in h]:
        x = h[v]
        out.append("| %s | %d B | %d B (%d+%d+%d) | %.0f us | %s | %s | %d KiB | %d B | %d B |" % (
            names[v], x["host_file"], x["mipsel_file"], x["mipsel_text"], x["mipsel_data"], x["mipsel_bss"],
            x["startup"] * 1e6, "{:,}".format(x["instructions"]) if x["instructions"] else "-", mipsel_count(sm[v]),
            x["maxrss_kib"], x["heap_main_host"], x["heap_main_mipsel"]))
    he = res.get("hello_empty")
    if he:
        out.append("| printf only, loading one empty shared object | | | %.0f us | %s | %s | | | |" % (
            he["startup"] * 1e6, "{:,}".format(he["instructions"]) if he["instructions"] else "-",
            mipsel_count(sm["empty"])))
    bt = res.get("hello_brisk_build_tree")
    if bt:
        out.append("")
        out.append("libbrisk's hello loads libbrisk.so by its path, as an installed library is found; run from the "
                   "build tree through its run path it starts in %.0f us and executes %s instructions."
                   % (bt["startup"] * 1e6, "{:,}".format(bt["instructions"]) if bt["instructions"] else "-"))
    out.append("")
    out.append("What the dynamic loader does on mipsel: the shared objects' tables (readelf), and the symbols it "
               "looks up (LD_DEBUG=bindings) before the first initialiser, while the initialisers run (first calls "
               "through lazy stubs), in main and at exit")
    out.append("| shared object | global GOT entries | local GOT entries | relocations | of them naming a symbol | "
               "hash table | its lookups at load | while initialisers run |")
    out.append("|---|--:|--:|--:|--:|---|--:|--:|")
    lb_, eo = sm["libbrisk"], sm["empty_object"]
    k = lb_["load_kinds"]
    out.append("| libbrisk.so | %d | %d | %d | %d | %s | %d (%d own data, %d own functions, %d C library) | %d (%s) |" % (
        lb_["global_got"], lb_["local_got"], lb_["relocations"], lb_["symbolic"], lb_["hash"], lb_["load"],
        k["data"], k["functions"], k["libc"], lb_["init"], ", ".join(lb_["init_symbols"])))
    out.append("| libbench_empty.so | %d | %d | %d | %d | %s | %d | |" % (
        eo["global_got"], eo["local_got"], eo["relocations"], eo["symbolic"], eo["hash"], eo["load"]))
    out.append("")
    out.append("| program (mipsel) | instructions | in the loader | lookups at load | while initialisers run | "
               "in main | at exit |")
    out.append("|---|--:|--:|--:|--:|--:|--:|")
    for v, name in (("brisk", "libbrisk hello"), ("empty", "printf only, one empty shared object"),
                    ("libc", "printf only"), ("std", "libstdc++ hello"), ("libcxx", "libc++ hello")):
        if v not in sm:
            continue
        x = sm[v]
        out.append("| %s | %s | %s | %s |" % (name, "{:,}".format(x["total"]), "{:,}".format(x["loader"]),
                                             " | ".join(str(x["bindings"][p]) for p in loader.PHASES)))
    if sm.get("lookup_cost"):
        out.append("")
        out.append("With every lazy stub bound at start (LD_BIND_NOW=1) the libbrisk hello executes %s instructions, "
                   "%s more for %d more lookups: %.0f instructions per lookup." % (
                       "{:,}".format(sm["bind_now"]["total"]), "{:,}".format(sm["bind_now"]["total"] - sm["brisk"]["total"]),
                       sm["bind_now"]["extra_lookups"], sm["lookup_cost"]))
    m = res["strings100k"]
    out.append("")
    out.append("100,000 strings of 0 to 40 bytes on mipsel (peak heap, usable sizes, objects in one array)")
    out.append("| | libbrisk string | std::string (libstdc++) | ratio | std::string (libc++) | ratio |")
    out.append("|---|--:|--:|--:|--:|--:|")
    bb, ss = m["brisk"] - m["brisk_base"], m["std"] - m["std_base"]
    cx = m["libcxx"] - m["libcxx_base"] if "libcxx" in m else None
    out.append("| peak heap less the program's base | %d B | %d B | %.3f | %s | %s |" % (
        bb, ss, bb / ss, "%d B" % cx if cx else "-", "%.3f" % (bb / cx) if cx else "-"))
    return "\n".join(out)


if __name__ == "__main__":
    main()
