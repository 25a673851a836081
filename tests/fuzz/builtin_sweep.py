#!/usr/bin/env python3
"""Every row of the built-in table, called as a statement and through CALL (SUB rows)
or in an expression and through CALL (FUNCTION rows), with its arguments in full,
with none, too few, too many and every one empty. Each call must be refused with a
compile error or give C++ that builds; a C++ build that fails, a signal, a hang or an
internal error fails the run.

  builtin_sweep.py DIST BUILTINS SCRATCH [JOBS [SEED|all]]

Every row's calls with its arguments in full are swept; of its other calls (none,
too few, too many, empty) one chosen with the seed, so that each row meets one of
them and each kind is met across the rows; "all" sweeps every call. Without a
seed each run takes one of its own (from the clock, or ZELV_SWEEP_SEED), which it
prints first, so that runs meet different calls and a failure can be replayed.

The calls are first compiled one by one without the C++ build; those the compiler
takes are then built together, a few dozen to a program, and a program that does
not build is split until the calls that fail are found."""
import os, random, re, shutil, sys, time
from concurrent.futures import ThreadPoolExecutor

from fuzz_install import compile_program, make_install, remove_program

PRELUDE = "DIM arr(10) AS INTEGER\nDIM o AS _OFFSET\n"
ROW = re.compile(r'\{\s*(\d+),\s*"([^"]+)",\s*(SUB|FUNCTION),\s*"[^"]*",\s*"([^"]*)",\s*"([^"]*)"')
BATCH = 40


def sample(argtype):
    t = argtype.strip()
    if t == "STRING":
        return '"x"'
    if t == "array":
        return "arr"
    if t == "variable":
        return "v"
    if t.endswith("_OFFSET"):
        return "o"
    return "1"


def parse_layout(text):
    """The layout as a list of items: "?", ("choice", [alternatives]), ("opt", items)
    or a literal character."""
    items, stack, i = [], [], 0
    while i < len(text):
        c = text[i]
        if c == "[":
            stack.append(items)
            items = []
        elif c == "]":
            inner, items = items, stack.pop()
            items.append(("opt", inner))
        elif c == "{":
            j = text.index("}", i)
            items.append(("choice", text[i + 1:j].split("|")))
            i = j
        else:
            items.append(c)
        i += 1
    return items


def expand(items, args, empty):
    """The call's text with every optional part given: each "?" and each choice of two
    or more alternatives takes the next argument position."""
    return " ".join(expanded(items, args, empty).split())


def expanded(items, args, empty):
    out = ""
    for it in items:
        if it == "?":
            a = args.pop(0) if args else "1"
            out += "" if empty else a
        elif isinstance(it, tuple) and it[0] == "choice":
            if len(it[1]) >= 2 and args:
                args.pop(0)
            out += " " + it[1][0] + " "
        elif isinstance(it, tuple):
            out += expanded(it[1], args, empty)
        else:
            out += it
    return out


def argument_lists(types, layout):
    samples = [sample(t) for t in types.split(",") if t.strip()]
    if layout:
        full = expand(parse_layout(layout), list(samples), False)
        empty = expand(parse_layout(layout), list(samples), True)
    else:
        full = ", ".join(samples)
        empty = "," * (len(samples) - 1) if len(samples) > 1 else ""
    few = full[:full.rfind(",")] if "," in full else ""
    return {"full": full, "none": "", "few": few, "many": (full + ", 1") if full else "1", "empty": empty}


def cases(folder):
    seen, out = set(), []
    for f in sorted(os.listdir(folder)):
        if not (f.startswith("records_") and f.endswith(".cpp")):
            continue
        text = re.sub(r'"\s*\n\s*"', "", open(os.path.join(folder, f)).read())
        for number, name, kind, types, layout in ROW.findall(text):
            for what, args in argument_lists(types, layout).items():
                if kind == "SUB":
                    forms = [name + " " + args, "CALL " + name + ("(" + args + ")" if args else "")]
                else:
                    forms = ["PRINT " + name + ("(" + args + ")" if args else ""),
                             "CALL " + name + ("(" + args + ")" if args else "")]
                    if what == "full":
                        forms.append(name + " " + args)
                for line in forms:
                    line = line.strip()
                    if line not in seen:
                        seen.add(line)
                        out.append(("row %s %s %s" % (number, name, what), line))
    return out


def sampled(todo, seed):
    """The calls with their arguments in full, and one other call of each row."""
    rng = random.Random(seed)
    others = {}
    for n, (origin, _) in enumerate(todo):
        if not origin.endswith(" full"):
            others.setdefault(origin.rsplit(" ", 1)[0], []).append(n)
    kept = {n for n, (origin, _) in enumerate(todo) if origin.endswith(" full")}
    kept.update(rng.choice(ns) for _, ns in sorted(others.items()))
    return [todo[n] for n in sorted(kept)]


def install(dist, scratch, makeline=None):
    """A scratch installation (its environment), with another build line when given."""
    env = make_install(dist, scratch)
    if makeline is not None:
        path = os.path.join(scratch, "internal", "c", "makeline_lnx.txt")
        os.remove(path)
        with open(path, "w") as f:
            f.write(makeline + "\n")
    return env


def verdict(scratch, env, name, text):
    """"built", "refused" (a compile error), "accepted" (compiled, and the C++ build
    failed) or a fault; the files of the program are removed."""
    code, shown = compile_program(scratch, env, name, text, 120)
    remove_program(scratch, name)
    if code == "hang":
        return "hangs"
    if code < 0:
        return "signal %d" % -code
    if "INTERNAL COMPILER ERROR" in shown.upper():
        return "internal compiler error"
    if code == 0:
        return "built"
    if code != 1:
        return "exit code %d" % code
    return "accepted" if "C++ COMPILATION FAILED" in shown else "refused"


def main():
    dist, builtins, scratch = (os.path.abspath(a) for a in sys.argv[1:4])
    jobs = int(sys.argv[4]) if len(sys.argv) > 4 else min(8, os.cpu_count() or 1)
    seed = sys.argv[5] if len(sys.argv) > 5 else os.environ.get("ZELV_SWEEP_SEED", str(time.time_ns() % 1000000007))
    print("seed %s (replay: builtin_sweep.py DIST BUILTINS SCRATCH JOBS %s)" % (seed, seed), flush=True)
    todo = cases(builtins)
    swept = todo if seed == "all" else sampled(todo, int(seed))
    # Each worker compiles in installations of its own: the compile alone, where
    # the build line does nothing, so "C++ COMPILATION FAILED" marks a call the
    # compiler took, and the build.
    shutil.rmtree(scratch, ignore_errors=True)
    workers = []
    for w in range(jobs):
        compileonly, build = os.path.join(scratch, "compile%d" % w), os.path.join(scratch, "build%d" % w)
        workers.append((compileonly, install(dist, compileonly, "true "), build, install(dist, build)))
    failures = []

    def first(w):
        compileonly, compileenv = workers[w][:2]
        return [(n, verdict(compileonly, compileenv, "s%04d" % n, PRELUDE + swept[n][1] + "\n"))
                for n in range(w, len(swept), jobs)]

    start = time.time()
    with ThreadPoolExecutor(jobs) as pool:
        verdicts = [v for _, v in sorted(r for part in pool.map(first, range(jobs)) for r in part)]
    compiled = time.time()
    taken = []
    for n, v in enumerate(verdicts):
        if v == "accepted":
            taken.append(n)
        elif v != "refused":
            failures.append("%s: %s: %s" % (swept[n][0], swept[n][1], v))

    def program(group):
        return PRELUDE + "".join(swept[n][1] + "\n" for n in group)

    def culprits(w, group):
        build, buildenv = workers[w][2:]
        if verdict(build, buildenv, "b%04d_%d" % (group[0], len(group)), program(group)) == "built":
            return []
        if len(group) == 1:
            return group
        half = len(group) // 2
        return culprits(w, group[:half]) + culprits(w, group[half:])

    groups = [taken[i:i + BATCH] for i in range(0, len(taken), BATCH)]

    def builds(w):
        return [n for g in groups[w::jobs] for n in culprits(w, g)]

    with ThreadPoolExecutor(jobs) as pool:
        for bad in pool.map(builds, range(jobs)):
            for n in bad:
                failures.append("%s: %s: compiled, but its C++ does not build" % swept[n])
    for f in failures:
        print(f)
    print("%d of %d calls (seed %s): %d taken and built, %d refused, %d failures (compiles %.0f s, builds %.0f s)"
          % (len(swept), len(todo), seed, len(taken), len(swept) - len(taken), len(failures), compiled - start,
             time.time() - compiled))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
