#!/usr/bin/env python3
"""Long lines, deep nesting and many routines: each generated program compiled at a
size n and at 4 n must take at most 6 times the processor time and the peak memory
at 4 n that it takes at n (the compiler's own work, without the C++ build), and every
program, built for real (the nesting forms at 4 n), must be a program or a compile
error; a C++ build that fails, a signal, a hang or an internal error fails the run.
The runs (RUNS) are built at n and at 4 n, g++ included: at 4 n within 6 times the
processor time at n, within BUILDSECONDS of processor time (user and system time of
zelv and every process it started: BUILDSECONDS is 10 s on the clock of 4 cores, on
which every compile runs) and within BUILDKB of memory, summed over the processes
that run at once (the parts of a build compile in parallel). A build still running
after four minutes on the clock is a hang. The sizes that the limits refuse are compiled too: each must end with a
compile error (bench/compiler/main/long_lines.py times them).

  growth_fuzz.py DIST SCRATCH [JOBS]"""
import os, subprocess, sys, time
from concurrent.futures import ThreadPoolExecutor

from builtin_sweep import install, verdict
from fuzz_install import remove_program

GROWTH = 6.0


def lines(*parts):
    return "\n".join(parts) + "\n"


def insub(*body):
    """A program that calls one SUB of these lines."""
    return lines("s 1", "SUB s (x)", *body, "END SUB")


def nestedtypes(n):
    text = "TYPE t0\nm AS INTEGER\nEND TYPE\n"
    for t in range(1, n):
        text += "TYPE t%d\nm AS t%d\nEND TYPE\n" % (t, t - 1)
    return text + "DIM v AS t%d\nPRINT v%s\n" % (n - 1, ".m" * n)


# Name, program of size n, n: 4 n stays within the limits of the compiler. The
# forms whose C++ nests with their size are built at 4 n, the others (whose C++
# only grows) at n.
NESTING = {"NOT chain", "string sum", "PRINT sum", "sum of variables", "mixed expression", "nested brackets",
           "nested calls", "negated exponents", "nested IF", "nested FOR", "nested DO", "nested SELECT", "nested types"}
FORMS = [
    ("NOT chain", lambda n: lines("x = " + "NOT " * n + "1"), 250),
    ("string sum", lambda n: lines('a$ = "a"' + ' + "a"' * n), 250),
    ("PRINT sum", lambda n: lines("PRINT 1" + "+1" * n), 500),
    ("PRINT list", lambda n: lines('PRINT "a"' + ';"a"' * n), 500),
    ("ON GOTO list", lambda n: lines("10 ON 1 GOTO 10" + ",10" * n), 500),
    ("DIM dimensions", lambda n: lines("DIM a(1" + ",1" * n + ")"), 60),
    ("sum of variables", lambda n: lines("x = y" + "+y" * n), 500),
    ("mixed expression", lambda n: lines("x = y" + "*2-1+y" * n), 160),
    ("line of colons", lambda n: lines(":" * n), 250000),
    ("line of statements", lambda n: lines("x = 1" + ": x = x + 1" * n), 5000),
    ("many lines", lambda n: "x = x + 1: PRINT x\n" * n, 2000),
    ("nested brackets", lambda n: lines("x = " + "(" * n + "1" + ")" * n), 64),
    ("nested calls", lambda n: lines("x = " + "ABS(" * n + "1" + ")" * n), 64),
    ("negated exponents", lambda n: lines("x = y" + " ^ -y" * n), 64),
    ("nested IF", lambda n: lines(*(["IF x THEN"] * n + ["END IF"] * n)), 125),
    ("nested FOR", lambda n: lines(*(["FOR i%d = 1 TO 2" % i for i in range(n)] + ["NEXT"] * n)), 100),
    ("nested DO", lambda n: lines(*(["DO WHILE x"] * n + ["LOOP"] * n)), 125),
    ("nested SELECT", lambda n: lines(*(["SELECT CASE x", "CASE 1"] * n + ["END SELECT"] * n)), 60),
    ("nested types", nestedtypes, 100),
    ("comparison chain", lambda n: lines("x = y" + " < y" * n), 510),
    ("IF run", lambda n: "IF x = 1 THEN y = y + 1\n" * n, 2500),
    ("ELSEIF run", lambda n: lines("IF x = -1 THEN", *(["ELSEIF x = 1 THEN", "y = y + 1"] * n), "END IF"), 2500),
    ("CASE run", lambda n: lines("SELECT CASE x", *(["CASE 1", "y = y + 1"] * n), "END SELECT"), 2500),
    ("IF run in a SUB", lambda n: insub(*(["IF x = 1 THEN y = y + 1"] * n)), 2500),
    ("ELSEIF run in a SUB", lambda n: insub("IF x = -1 THEN", *(["ELSEIF x = 1 THEN", "y = y + 1"] * n), "END IF"), 2500),
    ("CASE run in a SUB", lambda n: insub("SELECT CASE x", *(["CASE 1", "y = y + 1"] * n), "END SELECT"), 2500),
    ("AND chain", lambda n: lines("x% = y%" + " AND y%" * n), 510),
    ("OR condition", lambda n: lines("IF y%" + " OR y%" * n + " THEN x = 1"), 510),
    ("EQV chain", lambda n: lines("x% = y%" + " EQV y%" * n), 510),
    ("expression arguments", lambda n: lines("x = 1", *(["s x + 1, x * 2 - 3, (x + 1) \\ 2"] * n), "SUB s (a, b, c)", "END SUB"),
     2500),
    ("one-line SUBs", lambda n: "".join("SUB s%d\nx = %d\nEND SUB\n" % (i, i) for i in range(n)), 1250),
    ("one-line FUNCTIONs", lambda n: "".join("FUNCTION f%d\nf%d = %d\nEND FUNCTION\n" % (i, i, i) for i in range(n)),
     1250),
]
# Forms whose C++ once grew beyond their size (each comparison nested in the one
# before, each logical operator applied to the one before, each ELSEIF in the
# branch before, every IF in one function, of the main module or of a SUB, every
# argument temporary of the main module handed to each of its segments):
# built at n and 4 n.
RUNS = {"comparison chain", "IF run", "ELSEIF run", "CASE run", "IF run in a SUB", "ELSEIF run in a SUB",
        "CASE run in a SUB", "AND chain", "OR condition", "EQV chain", "expression arguments"}
BUILDKB = 1 << 20
BUILDSECONDS = 40.0

# The sizes that the limits refuse: a compile error.
REFUSED = [
    ("40 KB NOT chain", lines("x = " + "NOT " * 10000 + "1")),
    ("180 KB string sum", lines('a$ = "a"' + ' + "a"' * 30000)),
    ("PRINT sum of 20,000 terms", lines("PRINT 1" + "+1" * 20000)),
    ("PRINT list of 10,000 items", lines('PRINT "a"' + ';"a"' * 10000)),
    ("ON GOTO list of 10,000", lines("10 ON 1 GOTO 10" + ",10" * 10000)),
    ("DIM of 10,000 dimensions", lines("DIM a(1" + ",1" * 10000 + ")")),
    ("20,000-term sum", lines("x = y" + "+y" * 20000)),
    ("50,000-term expression", lines("x = y" + "*2-1+y" * 50000)),
    ("1,100 NOTs", lines("x = " + "NOT " * 1100 + "1")),
    ("1,001 nested blocks", lines(*(["IF x THEN"] * 1001 + ["END IF"] * 1001))),
    ("3,000 nested types", nestedtypes(3000)),
]


def treekb(pid):
    """The memory of a process and of every process below it, in KB: their
    proportional set sizes, so that the pages they share (the precompiled header,
    the toolchain's own code) count once."""
    total, todo = 0, [pid]
    while todo:
        p = todo.pop()
        try:
            with open("/proc/%d/smaps_rollup" % p) as f:
                total += next(int(line.split()[1]) for line in f if line.startswith("Pss:"))
            for task in os.listdir("/proc/%d/task" % p):
                with open("/proc/%d/task/%s/children" % (p, task)) as f:
                    todo.extend(int(c) for c in f.read().split())
        except (OSError, ValueError, StopIteration):
            pass  # the process ended meanwhile
    return total


# A build runs on 4 cores, as a user's machine of 4 cores runs it: the build runner
# compiles as many parts at once as the cores it may use.
CORES = set(sorted(os.sched_getaffinity(0))[:4])


def measure(scratch, env, name, text, timeout=60):
    """(processor seconds, peak KB, exit code or None after the timeout) of zelv -c.

    The processor time of zelv and of every process it waited for (g++ among them),
    not the time on the clock: on a loaded machine the clock also counts the time
    the compile waits for a core, which has nothing to do with its growth. The peak
    is that of the memory of all its processes together, sampled as they run, or
    the largest single one's, whichever is more. It runs on 4 cores."""
    with open(os.path.join(scratch, name + ".bas"), "w") as f:
        f.write(text)
    start = time.time()
    p = subprocess.Popen(["./zelv", "-c", name + ".bas"], cwd=scratch, env=env, stdout=subprocess.DEVNULL,
                         stderr=subprocess.DEVNULL, preexec_fn=lambda: os.sched_setaffinity(0, CORES))
    code, peak = None, 0
    while time.time() - start < timeout:
        pid, status, usage = os.wait4(p.pid, os.WNOHANG)
        if pid:
            code = os.waitstatus_to_exitcode(status)
            break
        peak = max(peak, treekb(p.pid))
        time.sleep(0.01)
    else:
        p.kill()
        pid, status, usage = os.wait4(p.pid, 0)
    os.remove(os.path.join(scratch, name + ".bas"))
    return usage.ru_utime + usage.ru_stime, max(peak, usage.ru_maxrss), code


def main():
    dist, scratch = (os.path.abspath(a) for a in sys.argv[1:3])
    jobs = int(sys.argv[3]) if len(sys.argv) > 3 else min(4, os.cpu_count() or 1)
    compileonly, build = os.path.join(scratch, "compile"), os.path.join(scratch, "build")
    compileenv = install(dist, compileonly, "true ")  # the compile alone: the build line does nothing
    buildenv = install(dist, build)
    failures, figures = [], []
    for k, (what, program, n) in enumerate(FORMS):
        runs = {}
        for size in (n, 4 * n):
            text = program(size)
            # The faster of two runs: the machine's other work only adds time.
            a, b = (measure(compileonly, compileenv, "g%02d_%d" % (k, size), text) for _ in range(2))
            if a[2] is None or b[2] is None:
                failures.append("%s at %d: hangs" % (what, size))
            runs[size] = (min(a[0], b[0]), max(a[1], b[1]))
        (t1, m1), (t4, m4) = runs[n], runs[4 * n]
        figures.append("%-20s n=%-7d %6.2f s %7d KB   4n: %6.2f s %7d KB" % (what, n, t1, m1, t4, m4))
        if t4 > GROWTH * t1:
            failures.append("%s: %.2f s at %d, %.2f s at 4 n" % (what, t1, n, t4))
        if m4 > GROWTH * m1:
            failures.append("%s: %d KB at %d, %d KB at 4 n" % (what, m1, n, m4))
    for k, (what, text) in enumerate(REFUSED):
        v = verdict(compileonly, compileenv, "r%02d" % k, text)
        if v != "refused":
            failures.append("%s: %s, not a compile error" % (what, v))

    # The programs built for real, a few at a time; the runs at n and 4 n.
    todo = [("%s at %d" % (what, size), program(size), what in RUNS) for what, program, n in FORMS
            for size in ((n, 4 * n) if what in RUNS else (4 * n,) if what in NESTING else (n,))]
    built = {}

    def outcome(k):
        name, text, run = todo[k]
        if not run:
            return verdict(build, buildenv, "o%02d" % k, text)
        seconds, kb, code = measure(build, buildenv, "o%02d" % k, text, 240)
        remove_program(build, "o%02d" % k)
        built[name] = (seconds, kb)
        figures.append("%-20s built in %6.2f s of processor time, %7d KB" % (name, seconds, kb))
        if code is None:
            return "not built within four minutes"
        if kb > BUILDKB:
            return "built in %d KB" % kb
        if seconds > BUILDSECONDS:
            return "built in %.1f s of processor time" % seconds
        return "built" if code == 0 else "exit code %d" % code

    with ThreadPoolExecutor(jobs) as pool:
        for k, v in enumerate(pool.map(outcome, range(len(todo)))):
            if v not in ("built", "refused"):
                failures.append("%s: %s" % (todo[k][0], v))
    for what, program, n in FORMS:
        small, large = built.get("%s at %d" % (what, n)), built.get("%s at %d" % (what, 4 * n))
        if what in RUNS and small and large and large[0] > GROWTH * small[0]:
            failures.append("%s: built in %.2f s at %d, %.2f s at 4 n" % (what, small[0], n, large[0]))
    for f in figures:
        print(f)
    for f in failures:
        print("FAILED: " + f)
    print("%d forms at n and 4 n, %d refused sizes: %d failures" % (len(FORMS), len(REFUSED), len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
