#!/usr/bin/env python3
"""Checks that the includes under src/ run one way:

    tools/check_layers.py [PROJECT_ROOT]

- no two folders reach each other through their includes, nor two units (a header and
  its source of the same name);
- a backend (a folder under src/platform/) includes only the seam headers directly in
  src/platform/, its own folder and src/resources/.

An include "x.h" is found beside the including file first, then under src/, as the build
finds it; angle-bracket includes are libraries and are left out. Prints each fault and
exits 1 when there is any, 0 otherwise.
"""
import os
import re
import sys
from collections import defaultdict

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)
SOURCES = (".h", ".cpp")


def includes(src):
    """(including file, included file), as paths relative to src."""
    for top, _, names in os.walk(src):
        for name in names:
            if not name.endswith(SOURCES):
                continue
            path = os.path.join(top, name)
            with open(path, encoding="utf-8") as source:
                text = source.read()
            for target in INCLUDE.findall(text):
                for base in (top, src):
                    found = os.path.normpath(os.path.join(base, target))
                    if os.path.isfile(found):
                        yield os.path.relpath(path, src), os.path.relpath(found, src)
                        break


def circles(edges):
    """The groups of nodes that reach each other, each of more than one node."""
    def reach(start):
        seen, todo = set(), [start]
        while todo:
            for following in edges[todo.pop()]:
                if following not in seen:
                    seen.add(following)
                    todo.append(following)
        return seen

    reached = {node: reach(node) for node in list(edges)}
    groups = {frozenset({node} | {other for other in reached[node] if node in reached.get(other, ())})
              for node in reached}
    return sorted(sorted(group) for group in groups if len(group) > 1)


def main(root):
    src = os.path.join(root, "src")
    folders, units, faults = defaultdict(set), defaultdict(set), []
    for including, included in includes(src):
        folder, target_folder = os.path.dirname(including), os.path.dirname(included)
        if folder != target_folder:
            folders[folder].add(target_folder)
        unit, target_unit = os.path.splitext(including)[0], os.path.splitext(included)[0]
        if unit != target_unit:
            units[unit].add(target_unit)
        backend = folder.startswith("platform/")
        if backend and target_folder not in (folder, "platform", "resources"):
            faults.append(f"the backend's {including} includes {included}, beyond the seam")
    for kind, edges in (("folders", folders), ("units", units)):
        for group in circles(edges):
            faults.append(f"these {kind} include each other: {', '.join(group)}")
    for fault in faults:
        print(f"check_layers: {fault}")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..")))
