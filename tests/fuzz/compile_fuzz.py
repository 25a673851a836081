#!/usr/bin/env python3
"""Hostile programs for the compiler: each must either be refused with a compile
error or build; a signal, a hang, an internal error or C++ that does not build
fails the run.

  compile_fuzz.py DIST SOURCES SCRATCH mutations COUNT SEED
      mutated copies of the test programs under SOURCES (fixed seed, bounded count)
  compile_fuzz.py DIST BUILTINS SCRATCH rows
      every built-in row of the table files under BUILTINS called with one
      argument left empty in turn"""
import os, random, re, sys
from fuzz_install import compile_program, make_install, remove_program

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


def main():
    dist, sources, scratch, mode = sys.argv[1:5]
    if mode == "rows":
        cases = row_programs(sources)
    else:
        cases = mutated_programs(sources, int(sys.argv[5]), int(sys.argv[6]))
    env = make_install(dist, scratch)
    failures = []
    built = 0
    for n, (origin, text) in enumerate(cases):
        name = "m%03d" % n
        code, shown = compile_program(scratch, env, name, text, 120)
        bad = None
        if code == "hang":
            bad = "hangs"
        elif code < 0:
            bad = "signal %d" % -code
        elif "C++ COMPILATION FAILED" in shown:
            bad = "C++ that does not build"
        elif "INTERNAL COMPILER ERROR" in shown.upper():
            bad = "internal compiler error"
        elif code not in (0, 1):
            bad = "exit code %s" % code
        built += code == 0
        if bad:
            failures.append("%s (from %s): %s" % (name, origin, bad))
        else:
            remove_program(scratch, name)
    for f in failures:
        print(f)
    print("%d programs: %d built, %d refused, %d failures (kept in %s)"
          % (len(cases), built, len(cases) - built - len(failures), len(failures), scratch))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
