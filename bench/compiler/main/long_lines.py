#!/usr/bin/env python3
"""zelv -c (compile and C++ build) of long lines and deep nesting: the wall time and
peak memory of each form at the sizes that the limits refuse and at the largest
size of each that builds, side by side with zelv -c of a one-line program.
Targets: each at most 10 s and 1 GB.

  long_lines.py [INSTALLATION]    (default build/zelv)"""
import os, sys, tempfile

root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))))
sys.path.insert(0, os.path.join(root, "tests", "fuzz"))
from builtin_sweep import install  # noqa: E402
from growth_fuzz import FORMS, REFUSED, measure  # noqa: E402


def main():
    dist = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "build", "zelv"))
    work = tempfile.mkdtemp(prefix="zelv_bench_lines_")
    env = install(dist, work)
    rows = [("one-line program (baseline)", "PRINT 1\n")]
    rows += [("%s at %d" % (what, 4 * n), program(4 * n)) for what, program, n in FORMS]
    rows += REFUSED
    print("%-40s %8s %8s" % ("zelv -c of", "seconds", "peak MB"))
    for k, (what, text) in enumerate(rows):
        seconds, peak, code = measure(work, env, "l%02d" % k, text, timeout=120)
        shown = "timeout" if code is None else "%.2f" % seconds
        print("%-40s %8s %8.0f%s" % (what, shown, peak / 1024, "" if code == 0 else "   (refused)"))


if __name__ == "__main__":
    main()
