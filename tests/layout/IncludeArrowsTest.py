#!/usr/bin/env python3
"""Checks every `#include "..."` of the targets' sources against the arrows that
docs/architecture.md draws between the targets: a file may include a header of its own folder's
target, or of a target that the arrows reach from it, and nothing else. That document's block of
arrows is the one list; each of its lines is a chain `a -> b -> c`, several chains on a line are
joined by `or`, and text in parentheses is a remark.

    IncludeArrowsTest.py REPOSITORY

Prints each include that no arrow allows, as FILE:LINE, and fails when there is one."""

import re
import sys
from pathlib import Path

INTRODUCTION = "The arrows between the targets run one way:"
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
SOURCES = {".h", ".cpp"}
ARROWS = "docs/architecture.md"


def arrows(document):
    """The document's arrows, as a map from each target to the targets it points at."""
    text = document.read_text(encoding="utf-8")
    block = re.search(re.escape(INTRODUCTION) + r"\s*```\n(.*?)\n```", text, re.S)
    if not block:
        sys.exit(f"FAIL {ARROWS}: no block of arrows after {INTRODUCTION!r}")
    edges = {}
    for line in block.group(1).splitlines():
        line = re.sub(r"\([^)]*\)", "", line)
        for chain in re.split(r"\s+or\s+", line.strip()):
            names = [name.strip() for name in chain.split("->")]
            if len(names) < 2 or not all(names):
                continue
            for source, target in zip(names, names[1:]):
                edges.setdefault(source, set()).add(target)
                edges.setdefault(target, set())
    return edges


def reachable(edges, start):
    seen, todo = set(), [start]
    while todo:
        for target in edges[todo.pop()]:
            if target not in seen:
                seen.add(target)
                todo.append(target)
    return seen


def target_of(path, targets):
    """The target whose folder holds `path` (a path relative to the repository), or None."""
    folder = Path(path).parent.as_posix()
    best = None
    for target in targets:
        if folder == target or folder.startswith(target + "/"):
            if best is None or len(target) > len(best):
                best = target
    return best


def main():
    root = Path(sys.argv[1]).resolve()
    edges = arrows(root / ARROWS)
    faults = []
    for target in sorted(edges):
        if not (root / target).is_dir():
            faults.append(f"{ARROWS}: the arrows name {target}, which is no folder")
    for target in sorted(edges):
        allowed = reachable(edges, target) | {target}
        for file in sorted((root / target).rglob("*")):
            relative = file.relative_to(root).as_posix()
            if file.suffix not in SOURCES or target_of(relative, edges) != target:
                continue
            lines = file.read_text(encoding="utf-8", errors="replace").splitlines()
            for number, line in enumerate(lines, start=1):
                match = INCLUDE.match(line)
                if not match:
                    continue
                header = match.group(1)
                # Generated files (Qt's .moc) are no header of the tree.
                if "/" not in header and not (root / header).exists():
                    continue
                included = target_of(header, edges)
                if included is None:
                    faults.append(f"{relative}:{number}: includes {header}, which lies in no "
                                  "target of the arrows")
                elif included not in allowed:
                    faults.append(f"{relative}:{number}: includes {header}, but {ARROWS} draws "
                                  f"no arrow {target} -> {included}")
    for fault in faults:
        print("FAIL " + fault)
    if faults:
        sys.exit(1)
    print(f"ok   the includes of {len(edges)} targets follow the arrows of {ARROWS}")


main()
