"""Start-up on mipsel, for size.py: the hello programs' instructions from
exec to exit (mips-icount, split into the dynamic loader and the rest), and
what the loader has to do for a shared object, counted three ways:

  - from the object's dynamic section and relocations (readelf): global GOT
    entries (each one a symbol the loader resolves or points at a lazy
    stub), local GOT entries, relocations and those naming a symbol;
  - from the loader itself (LD_DEBUG=bindings): every symbol it looked up,
    by the object that asked, before the first initialiser (load), while
    the initialisers run (the first calls through lazy stubs), in main and
    at exit;
  - the instructions one lookup costs: the program run once more with
    every stub bound at start (LD_BIND_NOW), the extra instructions divided
    by the extra lookups."""
import os
import re
import subprocess

import target

READELF = "mipsel-linux-gnu-readelf"
NM = "mipsel-linux-gnu-nm"
PHASES = ("load", "init", "main", "exit")


def elf_counts(path):
    dyn = subprocess.run([READELF, "-dW", path], capture_output=True, text=True, check=True).stdout
    tags = dict(re.findall(r"\((MIPS_\w+)\)\s+(0x[0-9a-f]+|\d+)", dyn))
    num = {k: int(v, 0) for k, v in tags.items()}
    rel = subprocess.run([READELF, "-rW", path], capture_output=True, text=True, check=True).stdout
    relocs = [l.split() for l in rel.split("\n") if re.match(r"[0-9a-f]{8} ", l) and "R_MIPS_NONE" not in l]
    return dict(global_got=num.get("MIPS_SYMTABNO", 0) - num.get("MIPS_GOTSYM", 0),
                local_got=num.get("MIPS_LOCAL_GOTNO", 0), relocations=len(relocs),
                symbolic=len([r for r in relocs if len(r) >= 5]),
                symbolic_names=sorted(set(r[4] for r in relocs if len(r) >= 5)),
                hash="gnu" if "(GNU_HASH)" in dyn else "sysv")


def bindings(prog, cwd, bind_now=False):
    """Per phase, the symbols the loader looked up, as (asking object,
    defining object, symbol)."""
    env = ["-E", "LD_DEBUG=bindings:files"] + (["-E", "LD_BIND_NOW=1"] if bind_now else [])
    r = subprocess.run(["qemu-mipsel", "-L", target.SYSROOT] + env + [prog], capture_output=True, text=True, cwd=cwd)
    phase, out = "load", {p: [] for p in PHASES}
    for line in r.stderr.split("\n"):
        if "calling init:" in line and phase == "load":
            phase = "init"
        elif "transferring control:" in line:
            phase = "main"
        elif "calling fini:" in line:
            phase = "exit"
        m = re.search(r"binding file (\S+) \[\d+\] to (\S+) \[\d+\]: normal symbol `([^']+)'", line)
        if m:
            out[phase].append((os.path.basename(m.group(1)), os.path.basename(m.group(2)), m.group(3)))
    return out


def kinds(lib, looked_up):
    """The symbols one object looked up, by kind: its own data (vtables,
    VTTs, objects: interposable, so looked up like any other), its own
    functions, and the C library's."""
    out = subprocess.run([NM, "-D", "--defined-only", lib], capture_output=True, text=True, check=True).stdout
    kind = {p[2]: p[1] for p in (l.split() for l in out.split("\n")) if len(p) == 3}
    own = os.path.basename(lib)
    res = dict(data=0, functions=0, libc=0)
    for frm, to, sym in looked_up:
        if to != own:
            res["libc"] += 1
        elif kind.get(sym, "D") in "TtWw":
            res["functions"] += 1
        else:
            res["data"] += 1
    return res


def measure(mips, icount, cwd):
    """The hello programs as an installed system loads them (size.sh makes
    the .installed copies, which name their shared object by its path),
    and the loader's work for libbrisk.so beside the empty object's."""
    progs = dict(brisk="hello.brisk.installed", empty="hello.empty.installed", libc="hello.libc", std="hello.std")
    if os.path.exists(os.path.join(mips, "hello.libcxx")):
        progs["libcxx"] = "hello.libcxx"
    res, looked_up = {}, {}
    for v, name in progs.items():
        c = target.icount(icount, [os.path.join(mips, name)], [], cwd)
        looked_up[v] = bindings(os.path.join(mips, name), cwd)
        res[v] = dict(total=c["total"], loader=c["total"] - target.outside_loader(c),
                      objects=c["objects"], bindings={p: len(b) for p, b in looked_up[v].items()})
    brisk = os.path.join(mips, progs["brisk"])
    now = target.icount(icount, [brisk], ["LD_BIND_NOW=1"], cwd)
    lazy = looked_up["brisk"]
    eager = bindings(brisk, cwd, bind_now=True)
    extra = sum(len(b) for b in eager.values()) - sum(len(b) for b in lazy.values())
    res["lookup_cost"] = (now["total"] - res["brisk"]["total"]) / extra if extra > 0 else None
    res["bind_now"] = dict(total=now["total"], extra_lookups=extra)
    lib = os.path.join(mips, "brisk", "libbrisk.so")
    mine = {p: [b for b in lazy[p] if b[0] == "libbrisk.so"] for p in PHASES}
    res["libbrisk"] = dict(elf_counts(lib), load=len(mine["load"]), load_kinds=kinds(lib, mine["load"]),
                           init=len(mine["init"]), init_symbols=[b[2] for b in mine["init"]],
                           main=len(mine["main"]), exit=len(mine["exit"]),
                           program_load=len([b for b in lazy["load"] if b[1] == "libbrisk.so" and b[0] != b[1]]))
    empty = os.path.join(mips, "libbench_empty.so")
    res["empty_object"] = dict(elf_counts(empty),
                               load=len([b for b in looked_up["empty"]["load"] if b[0] == "libbench_empty.so"]))
    return res
