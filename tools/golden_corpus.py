#!/usr/bin/env python3
"""The fixed set of fuzz programs that tools/golden_check.sh compiles beside the
test programs: mutated copies of tests/programs, every built-in row with one
argument left empty, the growth forms at their sizes and typed expressions, each
from a fixed seed, written as FOLDER/NAME.bas.

  golden_corpus.py ROOT FOLDER"""
import os, random, sys

root, folder = sys.argv[1], sys.argv[2]
sys.path.insert(0, os.path.join(root, "tests", "fuzz"))
import compile_fuzz, growth_fuzz, typed_expression_fuzz  # noqa: E402

os.makedirs(folder, exist_ok=True)


def write(name, text):
    with open(os.path.join(folder, name + ".bas"), "w", encoding="latin-1", newline="") as f:
        f.write(text)


for n, (_, text) in enumerate(compile_fuzz.mutated_programs(os.path.join(root, "tests", "programs"), 300, 70)):
    write("mutated%03d" % n, text)
for n, (_, text) in enumerate(compile_fuzz.row_programs(os.path.join(root, "compiler", "builtins"))):
    write("row%03d" % n, text)
for n, (_, make, size) in enumerate(growth_fuzz.FORMS):
    write("growth%02d" % n, make(size))
rng = random.Random(70)
top, bottom = typed_expression_fuzz.head(), typed_expression_fuzz.functions()
for n in range(8):
    write("typed%d" % n, "\r\n".join(top + typed_expression_fuzz.program_lines(rng, 40) + bottom) + "\r\n")
