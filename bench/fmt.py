"""Number and table formatting shared by the benchmark scripts."""


def fmt_count(v):
    if v is None:
        return "-"
    for unit, div in (("G", 1e9), ("M", 1e6), ("k", 1e3)):
        if v >= div:
            return "%.1f%s" % (v / div, unit)
    return str(v)


def fmt_size(n, reps):
    if n >= 1024 and n & (n - 1) == 0:
        s = "%d MiB" % (n >> 20) if n >= 1 << 20 else "%d KiB" % (n >> 10)
    else:
        s = "%d" % n
    return s + (" x%d" % reps if reps > 1 else "")


def fmt_ratio(a, b):
    return "%.2f" % (a / b) if a and b else "-"


def markdown(head, lines, left):
    """A Markdown table, columns padded to their widest cell; the first
    `left` columns are text (left-aligned), the rest figures."""
    lines = [head] + lines
    w = [max(len(l[i]) for l in lines) for i in range(len(head))]
    out = []
    for k, l in enumerate(lines):
        out.append("| " + " | ".join(c.ljust(w[i]) if i < left else c.rjust(w[i]) for i, c in enumerate(l)) + " |")
        if k == 0:
            out.append("|" + "|".join("-" * (w[i] + 1) + (":" if i >= left else "-") for i in range(len(head))) + "|")
    return "\n".join(out)
