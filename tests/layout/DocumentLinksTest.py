#!/usr/bin/env python3
"""Checks the relative links of the project's Markdown documents (README.md and every other `.md`
file outside the build folders): each link names a file or folder that exists, and a link to a
heading (`file.md#heading`, or `#heading` within the same file) names a heading that the document
has, spelled as GitHub makes its anchors. Links to web addresses are not followed.

    DocumentLinksTest.py REPOSITORY

Prints each link that leads nowhere, as FILE:LINE, and fails when there is one."""

import re
import sys
from pathlib import Path

# [text](target) and ![text](target), the target up to a blank or the closing parenthesis.
LINK = re.compile(r"!?\[[^\]]*\]\(([^)\s]+)(?:\s+\"[^\"]*\")?\)")
HEADING = re.compile(r"^#{1,6}\s+(.*?)\s*#*\s*$")
FENCE = re.compile(r"^\s*(```|~~~)")
WEB = re.compile(r"^[a-z][a-z0-9+.-]*:", re.I)


def documents(root):
    for path in sorted(root.rglob("*.md")):
        parts = path.relative_to(root).parts
        if any(part.startswith((".", "build")) for part in parts[:-1]):
            continue
        yield path


def prose_lines(path):
    """The lines of a document outside its fenced code blocks, with their numbers."""
    fenced = False
    for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), start=1):
        if FENCE.match(line):
            fenced = not fenced
            continue
        if not fenced:
            yield number, line


def slug(heading):
    """The anchor that GitHub gives a heading: lower case, code and link marks dropped, every
    character but letters, digits, blanks, hyphens and underscores removed, blanks as hyphens."""
    text = re.sub(r"\[([^\]]*)\]\([^)]*\)", r"\1", heading)
    text = re.sub(r"[^\w\- ]", "", text.lower())
    return text.replace(" ", "-")


ANCHORS = {}


def anchors(path):
    """The anchors of a document's headings."""
    cache = ANCHORS
    if path not in cache:
        seen = {}
        found = set()
        for _, line in prose_lines(path):
            match = HEADING.match(line)
            if match:
                base = slug(match.group(1))
                count = seen.get(base, 0)
                seen[base] = count + 1
                found.add(base if count == 0 else f"{base}-{count}")
        cache[path] = found
    return cache[path]


def main():
    root = Path(sys.argv[1]).resolve()
    faults = []
    checked = 0
    for document in documents(root):
        relative = document.relative_to(root).as_posix()
        for number, line in prose_lines(document):
            for match in LINK.finditer(line):
                target = match.group(1)
                if WEB.match(target):
                    continue
                checked += 1
                name, _, anchor = target.partition("#")
                place = (document.parent / name).resolve() if name else document
                if not place.exists():
                    faults.append(f"{relative}:{number}: {target} names no file")
                elif anchor and place.suffix == ".md" and anchor not in anchors(place):
                    faults.append(f"{relative}:{number}: {target} names no heading of "
                                  f"{place.relative_to(root).as_posix()}")
                elif not place.is_relative_to(root):
                    faults.append(f"{relative}:{number}: {target} leads out of the repository")
    for fault in faults:
        print("FAIL " + fault)
    if faults:
        sys.exit(1)
    print(f"ok   the {checked} relative links of the documents lead to what they name")


main()
