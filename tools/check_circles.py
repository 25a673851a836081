#!/usr/bin/env python3
"""Fails when calls go round in a circle through files of different folders.

Reads the object files given (OBJECT.o under CMakeFiles/TARGET.dir/FOLDER/...):
file A uses file B when A's object takes a symbol that B's object defines
strongly. Inside each layer (the first folder of the path; uses between layers
are the layer check's), every group of files that reach one another through such
uses must lie in one folder. A layer named in PENDING is still being split: its
circles are listed and do not fail. Each circle is listed with the uses that
cross folders inside it (file -> file: symbols), the ones to break by moving a
function down or calling up through a hook the upper folder sets.

  check_circles.py OBJECT.o...
"""
import collections
import os
import posixpath
import subprocess
import sys

# Layers whose circles are listed but tolerated until their files are split.
PENDING = {}


def sourcename(obj):
    """compiler/main/x.cpp for .../CMakeFiles/zelvcompiler.dir/compiler/main/x.cpp.o
    (and for .../zelvcompiler.dir/./compiler/main/x.cpp.o, as Ninja names it)."""
    path = obj.replace(os.sep, "/")
    return posixpath.normpath(path.split(".dir/", 1)[-1])[: -len(".o")]


def readsymbols(objects):
    defined, used = collections.defaultdict(set), {}
    out = subprocess.run(["nm", "-A", "-g"] + objects, capture_output=True, text=True, check=True).stdout
    for obj in objects:
        used[sourcename(obj)] = set()
    for line in out.splitlines():
        where, _, rest = line.partition(".o:")
        where += ".o"
        parts = rest.split()
        name = sourcename(where)
        if len(parts) == 2 and parts[0] == "U":
            used[name].add(parts[1])
        elif len(parts) == 3 and parts[1] in "TDBR":
            defined[parts[2]].add(name)
    return defined, used


def layer(name):
    return name.split("/", 1)[0]


def uses(defined, used):
    edges = collections.defaultdict(dict)
    for name, symbols in used.items():
        for symbol in symbols:
            for owner in defined.get(symbol, ()):
                if owner != name and layer(owner) == layer(name):
                    edges[name].setdefault(owner, []).append(symbol)
    return edges


def circles(names, edges):
    """The strongly connected groups of files (iterative Tarjan)."""
    index, low, onstack, stack, groups = {}, {}, set(), [], []
    for root in sorted(names):
        if root in index:
            continue
        work = [(root, iter(sorted(edges[root])))]
        index[root] = low[root] = len(index)
        stack.append(root)
        onstack.add(root)
        while work:
            node, targets = work[-1]
            for target in targets:
                if target not in index:
                    index[target] = low[target] = len(index)
                    stack.append(target)
                    onstack.add(target)
                    work.append((target, iter(sorted(edges[target]))))
                    break
                if target in onstack:
                    low[node] = min(low[node], index[target])
            else:
                work.pop()
                if work:
                    low[work[-1][0]] = min(low[work[-1][0]], low[node])
                if low[node] == index[node]:
                    group = []
                    while True:
                        member = stack.pop()
                        onstack.discard(member)
                        group.append(member)
                        if member == node:
                            break
                    groups.append(sorted(group))
    return groups


def demangled(symbols):
    out = subprocess.run(["c++filt"], input="\n".join(symbols), capture_output=True, text=True).stdout
    return [s.split("(")[0] for s in out.splitlines()]


def main(objects):
    defined, used = readsymbols(objects)
    edges = uses(defined, used)
    bad = False
    for group in circles(used.keys(), edges):
        folders = sorted({os.path.dirname(f) for f in group})
        if len(folders) < 2:
            continue
        pending = PENDING.get(layer(group[0]))
        verdict = "pending (" + pending + ")" if pending else "refused"
        print("circle of %d files across %s: %s" % (len(group), " ".join(folders), verdict))
        bad = bad or not pending
        members = set(group)
        for name in group:
            for owner, symbols in sorted(edges[name].items()):
                if owner in members and os.path.dirname(owner) != os.path.dirname(name):
                    print("  %s -> %s: %s" % (name, owner, " ".join(sorted(set(demangled(symbols))))))
    if bad:
        print("call circle check: calls go round through files of different folders (see tools/check_circles.py)")
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
