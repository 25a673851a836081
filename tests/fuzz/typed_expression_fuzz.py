#!/usr/bin/env python3
"""Typed expressions for the compiler: random expressions over every numeric type,
strings, user-type fields, array elements, FUNCTION results, built-in functions,
literals at the limits of their types and every operator, nested. Each program of
many PRINT lines must build; a line refused with a compile error is left out and
the program compiled again. C++ that does not build is reported by expression (the
lines g++ names in the generated main module), as are a signal, a hang and an
internal error.

  typed_expression_fuzz.py DIST SCRATCH PROGRAMS LINES SEED"""
import os, random, re, sys
from fuzz_install import compile_program, make_install, remove_program

# (code, type as written, FUNCTION suffix, literals at the limits)
NUMERIC = [
    ("b", "_BYTE", "%%", ["127%%", "-128%%"]),
    ("ub", "_UNSIGNED _BYTE", "~%%", ["255~%%", "0~%%"]),
    ("i", "INTEGER", "%", ["32767", "-32768", "32767%"]),
    ("ui", "_UNSIGNED INTEGER", "~%", ["65535~%"]),
    ("l", "LONG", "&", ["2147483647", "-2147483648", "2147483648"]),
    ("ul", "_UNSIGNED LONG", "~&", ["4294967295~&", "4294967296"]),
    ("q", "_INTEGER64", "&&", ["9223372036854775807", "-9223372036854775808", "-(9223372036854775807)"]),
    ("uq", "_UNSIGNED _INTEGER64", "~&&", ["18446744073709551615", "18446744073709551615~&&"]),
    ("s", "SINGLE", "!", ["3.402823E+38", "-1.401298E-45", "1.5", ".5"]),
    ("d", "DOUBLE", "#", ["1.797693134862315D+308", "4.940656458412465D-324", "1#", "-(1#)"]),
    ("f", "_FLOAT", "##", ["1.18973149535723176F+4932", "1.5F", "1E+4000"]),
    ("o", "_OFFSET", "%&", []),
    ("uo", "_UNSIGNED _OFFSET", "~%&", []),
    ("bt", "_BIT", None, ["-1`", "0`"]),
    ("ubt", "_UNSIGNED _BIT * 7", None, ["127~`7"]),
]
OFFSET = {"o", "uo"}
BINARY = ["IMP", "EQV", "XOR", "OR", "AND", "=", "<>", "<", ">", "<=", ">=", "+", "-", "MOD", "\\", "*", "/", "^"]
RELATIONS = ["=", "<>", "<", ">", "<=", ">="]
# Built-ins of a number: (text with {n} for a number that is no _OFFSET, {s} for a string)
NUMBER_BUILTINS = ["LEN({s})", "ASC({s} + \"a\")", "LBOUND(ar{c})", "UBOUND(ar{c})", "ABS({n})", "SGN({n})",
                   "INT({n})", "FIX({n})", "CINT({n} AND 255)", "CLNG({n} AND 65535)", "CSNG({n})", "CDBL({n})",
                   "_ROUND({n} AND 255)", "SQR(ABS({n}))", "ATN({n})", "VAL({s})", "INSTR({s}, {s})",
                   "_OFFSET(v{c})", "_CV(LONG, MKL$({n} AND 255))", "TIMER", "RND"]
STRING_BUILTINS = ["STR$({n})", "LEFT$({s}, 2)", "CHR$(65 + ({n} AND 15))", "UCASE$({s})", "HEX$({n} AND 255)",
                   "SPACE$(2)", "MKI$({n} AND 255)", "LTRIM$({s})"]


class Generator:
    def __init__(self, rng):
        self.rng = rng

    def numeric_type(self, plain):
        while True:
            t = self.rng.choice(NUMERIC)
            if not (plain and t[0] in OFFSET):
                return t

    def number(self, depth, plain=False):
        """A numeric expression and whether it is an _OFFSET (plain: never one)."""
        r = self.rng
        if depth <= 0 or r.random() < 0.3:
            return self.number_leaf(depth, plain)
        k = r.random()
        if k < 0.1:
            text, off = self.number(depth - 1, plain)
            return r.choice(["NOT ", "-"]) + text, off
        if k < 0.2:
            a, b = self.string(depth - 1), self.string(depth - 1)
            return "(%s %s %s)" % (a, r.choice(RELATIONS), b), False
        a, aoff = self.number(depth - 1, plain)
        b, boff = self.number(depth - 1, plain)
        op = r.choice(BINARY)
        if op == "^" and (aoff or boff):
            op = "*"
        text = "%s %s %s" % (a, op, b)
        if r.random() < 0.5:
            text = "(" + text + ")"
        return text, (aoff or boff) and op not in RELATIONS

    def number_leaf(self, depth, plain):
        r = self.rng
        code, _, suffix, literals = self.numeric_type(plain)
        kind = r.randrange(6)
        if kind == 0:
            return "v" + code, code in OFFSET
        if kind == 1 and code not in ("bt", "ubt"):
            return "r." + code, code in OFFSET
        if kind == 2:
            index = self.number(depth - 1, True)[0] if depth > 0 and r.random() < 0.3 else str(r.randrange(4))
            return "ar%s((%s) AND 3)" % (code, index), code in OFFSET
        if kind == 3 and suffix:
            return "fn%s%s(%s)" % (code, suffix, self.number(depth - 1, True)[0] if depth > 0 else "1"), code in OFFSET
        if kind == 4:
            b = r.choice(NUMBER_BUILTINS)
            text = b.replace("{c}", r.choice([t[0] for t in NUMERIC if t[0] not in ("bt", "ubt")]))
            while "{n}" in text:
                text = text.replace("{n}", self.number(depth - 1, True)[0] if depth > 0 else "7", 1)
            while "{s}" in text:
                text = text.replace("{s}", self.string(depth - 1), 1)
            return text, False
        if literals:
            return r.choice(literals), False
        return "v" + code, code in OFFSET

    def string(self, depth):
        r = self.rng
        k = r.random()
        if depth <= 0 or k < 0.4:
            return r.choice(["vst", "r.st", "ar%s(%d)" % ("st", r.randrange(4)), "fnst$(2)", '"ab"', '""', "vfs"])
        if k < 0.7:
            text = r.choice(STRING_BUILTINS)
            while "{n}" in text:
                text = text.replace("{n}", self.number(depth - 1, True)[0], 1)
            while "{s}" in text:
                text = text.replace("{s}", self.string(depth - 1), 1)
            return text
        return "(%s + %s)" % (self.string(depth - 1), self.string(depth - 1))


def head():
    lines = ["TYPE rec"]
    lines += ["%s AS %s" % (c, t) for c, t, _, _ in NUMERIC if c not in ("bt", "ubt")]
    lines += ["st AS STRING * 4", "END TYPE", "DIM r AS rec", "DIM vst AS STRING, arst(3) AS STRING, vfs AS STRING * 4"]
    lines += ["DIM v%s AS %s, ar%s(3) AS %s" % (c, t, c, t) for c, t, _, _ in NUMERIC]
    return lines


def functions():
    lines = []
    for c, _, suffix, _ in NUMERIC + [("st", None, "$", None)]:
        if suffix:
            name = "fn" + c + suffix
            lines += ["FUNCTION %s (k)" % name, "%s = %s" % (name, "STR$(k)" if suffix == "$" else "k"), "END FUNCTION"]
    return lines


def program_lines(rng, count):
    g = Generator(rng)
    out = []
    for _ in range(count):
        if rng.random() < 0.15:
            out.append("PRINT " + g.string(3))
        else:
            out.append("PRINT " + g.number(4)[0])
    return out


EVENT = re.compile(r"evnt\((\d+)\)")
CXXERROR = re.compile(r"main\.txt:(\d+):\d+: error: (.*)")


def cxx_errors(temp):
    """(BASIC line, message) for each error g++ gave in the generated main module."""
    try:
        log = open(os.path.join(temp, "build.log"), encoding="utf-8", errors="replace").read()
        main = open(os.path.join(temp, "main.txt"), encoding="latin-1").read().split("\n")
    except OSError:
        return []
    # A statement's C++ ends with the event check of its line.
    line_of = [0] * (len(main) + 2)
    following = 0
    for i in range(len(main) - 1, -1, -1):
        m = EVENT.findall(main[i])
        if m:
            following = int(m[-1])
        line_of[i + 1] = following
    out = []
    for m in CXXERROR.finditer(log):
        n = int(m.group(1))
        out.append((line_of[n] if n < len(line_of) else 0, m.group(2)))
    return out


def main():
    dist, scratch = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    programs, lines, seed = int(sys.argv[3]), int(sys.argv[4]), int(sys.argv[5])
    env = make_install(dist, scratch)
    rng = random.Random(seed)
    top, bottom = head(), functions()
    failures, built, refused = [], 0, {}
    for p in range(programs):
        body = program_lines(rng, lines)
        name = "t%03d" % p
        for _ in range(lines + 1):
            code, shown = compile_program(scratch, env, name, "\r\n".join(top + body + bottom) + "\r\n", 300)
            if code == "hang" or code < 0:
                failures.append("%s: %s" % (name, "hangs" if code == "hang" else "signal %d" % -code))
                break
            if "INTERNAL COMPILER ERROR" in shown.upper():
                failures.append("%s: internal compiler error" % name)
                break
            if "C++ COMPILATION FAILED" in shown:
                errors = cxx_errors(os.path.join(scratch, "internal", "temp"))
                for line, message in errors:
                    k = line - len(top) - 1
                    text = body[k] if 0 <= k < len(body) else "(line %d)" % line
                    failures.append("%s: C++ does not build: %s\n    %s" % (name, text, message))
                if not errors:
                    failures.append("%s: C++ does not build (see its build log)" % name)
                break
            m = re.search(r"^LINE (\d+):", shown, re.M)
            if code == 0:
                built += 1
                break
            if code != 1 or not m or not (len(top) < int(m.group(1)) <= len(top) + len(body)):
                failures.append("%s: exit code %s without a compile error at a generated line" % (name, code))
                break
            # Refused at a generated line: that line goes, the rest is compiled again.
            cause = shown.find("Caused by")
            said = [t.strip() for t in shown[:cause if 0 <= cause < m.start() else m.start()].split("\n") if t.strip()]
            message = said[-1] if said else "?"
            refused[message] = refused.get(message, 0) + 1
            del body[int(m.group(1)) - len(top) - 1]
        if not failures or not failures[-1].startswith(name):
            remove_program(scratch, name)
    for f in failures:
        print(f)
    for message, n in sorted(refused.items()):
        print("refused %d times: %s" % (n, message))
    print("%d programs of %d lines: %d built, %d lines refused, %d failures (kept in %s)"
          % (programs, lines, built, sum(refused.values()), len(failures), scratch))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
