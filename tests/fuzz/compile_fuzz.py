#!/usr/bin/env python3
"""Hostile programs for the compiler: each must either be refused with a compile
error or build; a signal, a hang, an internal error or C++ that does not build
fails the run.

  compile_fuzz.py DIST SOURCES SCRATCH mutations COUNT SEED
      mutated copies of the test programs under SOURCES (fixed seed, bounded count)
  compile_fuzz.py DIST BUILTINS SCRATCH rows
      every built-in row of the table files under BUILTINS called with one
      argument left empty in turn
The cases are compiled by four workers, each in a scratch installation of its
own (SCRATCH/wN)."""
import os, random, re, shutil, sys
from concurrent.futures import ThreadPoolExecutor
from fuzz_install import compile_program, make_install, remove_program

JOBS = 4  # the test's PROCESSORS in tests/CMakeLists.txt

TOKEN = re.compile(r'"[^"\n]*"?|[A-Za-z_][A-Za-z0-9_.]*[$%&!#~`]*|\d+\.?\d*(?:[EeDd][-+]?\d+)?|\S')
INSERTS = [",", "(", ")", ":", "#", ";", "=", "TO", "STEP", "\"", "-", "AS", "THEN", "ELSE", "1E+308",
           "99999999999", "&H", "_", "."]


def mutate(text, rng):
    lines = text.split("\n")
    if not lines:
        return text
    i = rng.randrange(len(lines))
    line = lines[i]
    kind = rng.randrange(8)
    tokens = TOKEN.findall(line)
    if kind == 0 and len(lines) > 1:
        del lines[i]
    elif kind == 1:
        lines.insert(i, line)
    elif kind == 2 and tokens:
        del tokens[rng.randrange(len(tokens))]
        lines[i] = " ".join(tokens)
    elif kind == 3 and tokens:
        j = rng.randrange(len(tokens))
        tokens.insert(j, tokens[j])
        lines[i] = " ".join(tokens)
    elif kind == 4 and len(tokens) > 1:
        j = rng.randrange(len(tokens) - 1)
        tokens[j], tokens[j + 1] = tokens[j + 1], tokens[j]
        lines[i] = " ".join(tokens)
    elif kind == 5:
        tokens.insert(rng.randrange(len(tokens) + 1), rng.choice(INSERTS))
        lines[i] = " ".join(tokens)
    elif kind == 6 and line:
        lines[i] = line[: rng.randrange(len(line))]
    else:
        other = rng.choice(lines)
        lines.insert(rng.randrange(len(lines) + 1), other)
    return "\n".join(lines)


ROW = re.compile(r'\{\s*\d+,\s*"([^"]+)",\s*(SUB|FUNCTION),\s*"[^"]*",\s*"([^"]*)"')


def row_programs(folder):
    """One program per built-in row and argument: the call with that argument empty."""
    out = []
    for f in sorted(os.listdir(folder)):
        if not (f.startswith("records_") and f.endswith(".cpp")):
            continue
        for name, kind, types in ROW.findall(open(os.path.join(folder, f)).read()):
            args = [t.strip() for t in types.split(",") if t.strip()]
            if len(args) < 2 or types.strip() == "any":
                continue
            sample = ['"x"' if a == "STRING" else "1" for a in args]
            for j in range(len(args)):
                call = ", ".join(a if i != j else "" for i, a in enumerate(sample))
                line = "PRINT %s(%s)" % (name, call) if kind == "FUNCTION" else "%s %s" % (name, call)
                out.append(("%s %d" % (name, j + 1), line + "\n"))
    return out


def mutated_programs(sources, count, seed):
    rng = random.Random(seed)
    programs = []
    for root, _, files in os.walk(sources):
        for f in sorted(files):
            if f.endswith(".bas") and "companions" not in root:
                programs.append(os.path.join(root, f))
    programs.sort()
    out = []
    for _ in range(count):
        source = rng.choice(programs)
        with open(source, encoding="latin-1") as f:
            text = f.read()
        for _ in range(rng.randrange(1, 4)):
            text = mutate(text, rng)
        out.append((os.path.relpath(source, sources), text))
    return out


def verdict(code, shown):
    """None for a program refused or built, else what is wrong with its compile."""
    if code == "hang":
        return "hangs"
    if code < 0:
        return "signal %d" % -code
    if "C++ COMPILATION FAILED" in shown:
        return "C++ that does not build"
    if "INTERNAL COMPILER ERROR" in shown.upper():
        return "internal compiler error"
    if code not in (0, 1):
        return "exit code %s" % code
    return None


def main():
    dist, sources, scratch, mode = sys.argv[1:5]
    if mode == "rows":
        cases = row_programs(sources)
    else:
        cases = mutated_programs(sources, int(sys.argv[5]), int(sys.argv[6]))
    # Each worker compiles every JOBS-th case in an installation of its own.
    jobs = max(1, min(JOBS, len(cases)))
    shutil.rmtree(scratch, ignore_errors=True)

    def work(w):
        folder = os.path.join(scratch, "w%d" % w)
        env = make_install(dist, folder)
        out = []
        for n in range(w, len(cases), jobs):
            origin, text = cases[n]
            name = "m%03d" % n
            code, shown = compile_program(folder, env, name, text, 120)
            bad = verdict(code, shown)
            out.append((n, code == 0, bad and "%s (from %s): %s" % (name, origin, bad)))
            if not bad:
                remove_program(folder, name)
        return out

    with ThreadPoolExecutor(jobs) as pool:
        results = sorted(r for part in pool.map(work, range(jobs)) for r in part)
    failures = [bad for _, _, bad in results if bad]
    built = sum(1 for _, ok, _ in results if ok)
    for f in failures:
        print(f)
    print("%d programs: %d built, %d refused, %d failures (kept in %s)"
          % (len(cases), built, len(cases) - built - len(failures), len(failures), scratch))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
