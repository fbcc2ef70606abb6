#!/usr/bin/env python3
"""Checks that every test that docs/decisions.md names on its "Held by:" lines exists, so that a
renamed or removed test cannot leave a decision that no test holds any more:

    Suite.Case        a GoogleTest case, TEST/TEST_F/TEST_P(Suite, Case) in tests/
    Class::function   a Qt Test function, a file of tests/ with `class Class` and `void function(`
    Group.case        an end-to-end case, `case_case()` in the script that tests/ registers as Group
                      (add_end_to_end_cases) or in a file that it shares
    Name              a ctest test that tests/ adds by `add_test(NAME Name`

    DecisionTestNamesTest.py REPOSITORY

Prints each name that no test answers to, and fails when there is one."""

import re
import sys
from pathlib import Path

DOCUMENT = "docs/decisions.md"
NAME = re.compile(r"`([A-Za-z_]\w*(?:(?:\.|::)\w+)?)`")
GROUP = re.compile(r"add_end_to_end_cases\(\s*(\w+)\s+(\S+)([^)]*)\)", re.S)


def held_by(text):
    """The names of the "Held by:" paragraphs, with the line that each paragraph starts on."""
    lines = text.splitlines()
    for number, line in enumerate(lines, start=1):
        if not line.startswith("Held by:"):
            continue
        paragraph = []
        for following in lines[number - 1:]:
            if not following.strip():
                break
            paragraph.append(following)
        for name in NAME.findall(" ".join(paragraph)):
            yield number, name


def main():
    root = Path(sys.argv[1]).resolve()
    tests = root / "tests"
    sources = {path: path.read_text(encoding="utf-8", errors="replace")
               for path in tests.rglob("*") if path.suffix in {".cpp", ".h", ".sh"}
               or path.name == "CMakeLists.txt"}
    cpp = [text for path, text in sources.items() if path.suffix in {".cpp", ".h"}]
    cmake = "\n".join(text for path, text in sources.items() if path.name == "CMakeLists.txt")
    # Each end-to-end group's scripts, with the CMake variables that name their folders expanded.
    groups = {}
    for path, text in sources.items():
        if path.name != "CMakeLists.txt":
            continue
        variables = {"CMAKE_CURRENT_SOURCE_DIR": str(path.parent), "PROJECT_SOURCE_DIR": str(root)}

        def expand(value):
            return re.sub(r"\$\{(\w+)\}", lambda m: variables.get(m.group(1), m.group(0)), value)

        for name, value in re.findall(r"^\s*set\(\s*(\w+)\s+(\S+)\s*\)", text, re.M):
            variables[name] = expand(value)
        for group, script, rest in GROUP.findall(text):
            names = [script] + re.findall(r"SHARED\s+(\S+)", rest)
            groups[group] = [Path(expand(name)).resolve() for name in names]

    cases = set()
    for text in cpp:
        cases.update(re.findall(r"\bTEST(?:_F|_P)?\(\s*(\w+),\s*(\w+)\s*\)", text))

    def exists(name):
        if "::" in name:
            owner, function = name.split("::")
            return any(re.search(rf"\bclass {owner}\b", text) and f"void {function}(" in text
                       for text in cpp)
        if "." in name:
            first, second = name.split(".")
            if first in groups:
                return any(f"case_{second}()" in sources.get(script, "")
                           for script in groups[first])
            return (first, second) in cases
        return re.search(rf"add_test\(\s*NAME\s+{name}\b", cmake) is not None

    faults = []
    count = 0
    for number, name in held_by((root / DOCUMENT).read_text(encoding="utf-8")):
        count += 1
        if not exists(name):
            faults.append(f"{DOCUMENT}:{number}: no test is named {name}")
    for fault in faults:
        print("FAIL " + fault)
    if faults or count == 0:
        sys.exit(1)
    print(f"ok   the {count} tests that {DOCUMENT} names exist")


main()
