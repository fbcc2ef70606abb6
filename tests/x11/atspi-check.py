#!/usr/bin/python3
"""Reads the running launcher's window as a screen reader does, through AT-SPI (pyatspi), and holds
it against the form's description (the JSON of print-form-description).

usage: atspi-check.py check PID DESCRIPTION PAGE  waits until the window reads out as described,
                                                  with page PAGE (0, 1) shown and its first
                                                  control focused
       atspi-check.py dump PID                    prints the launcher's tree, one object a line

The launcher runs with QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 on a session bus that has the
accessibility bus (at-spi-bus-launcher). Each check is read again until it holds, up to a limit;
on the limit the differences of the last reading are printed and the exit status is 1.
"""
import json
import sys
import time

import pyatspi
from gi.repository import Atspi, GLib

LIMIT = 60  # seconds, as the end-to-end harness's LIMIT

# The role of each kind of control, as AT-SPI names it. An edit is read out as a text (entry on
# some versions), a password edit as a password text.
ROLES = {
    "TabSet": {"page tab list"},
    "Panel": {"panel"},
    "ComboBox": {"combo box"},
    "RadioGroup": {"panel"},
    "Button": {"push button"},
    "StaticText": {"label"},
    "Edit": {"text", "entry"},
}
WINDOW_ROLES = {"window", "frame"}


def role_name(role):
    return Atspi.role_get_name(role)


def launcher_app(pid):
    desktop = pyatspi.Registry.getDesktop(0)
    for index in range(desktop.childCount):
        app = desktop.getChildAtIndex(index)
        if app is not None and app.get_process_id() == pid:
            return app
    return None


def children(node):
    return [node.getChildAtIndex(i) for i in range(node.childCount)]


def states(node):
    return set(node.getState().getStates())


def described(node):
    return f"{role_name(node.getRole())} {node.name!r}"


class Reading:
    """One reading of the tree, against the description; problems collects the differences."""

    def __init__(self, description, page):
        self.description = description
        self.page = page
        self.problems = []
        self.focused = []
        controls = description["controls"]
        self.controls = {control["name"]: control for control in controls}
        shown_panel = description["pages"][page]["panel"]
        self.first_focus = self.controls[description["pages"][page]["firstFocus"]]
        # What shows: the shown page and the controls on it, and on the window those shown at
        # design time other than the pages.
        pages = {page["panel"] for page in description["pages"]}
        self.shown = {
            c["name"]
            for c in controls
            if c["parent"] == "" and c["shown"] and c["name"] not in pages
            or c["parent"] == shown_panel
        } | {shown_panel}

    def problem(self, what, text):
        self.problems.append(f"{what}: {text}")

    def read_out(self, control):
        return control["accessibleName"] or control["text"]

    def parts_of(self, parent):
        # The controls that a screen reader meets on the window or a panel, in the form's order.
        return [
            c
            for c in self.description["controls"]
            if c["parent"] == parent and self.read_out(c)
        ]

    def check_states(self, what, node, expected_on, expected_off):
        have = states(node)
        for state in expected_on:
            if state not in have:
                self.problem(what, f"lacks the state {pyatspi.stateToString(state)}")
        for state in expected_off:
            if state in have:
                self.problem(what, f"has the state {pyatspi.stateToString(state)}")
        if pyatspi.STATE_FOCUSED in have:
            self.focused.append(what)

    def check_window(self, app):
        windows = children(app)
        if len(windows) != 1:
            found = [described(w) for w in windows]
            self.problem("the application", f"has the windows {found}, expected one")
            return
        window = windows[0]
        what = "the window"
        if role_name(window.getRole()) not in WINDOW_ROLES:
            self.problem(what, f"role {role_name(window.getRole())}, expected a window or frame")
        if window.name != self.description["caption"]:
            self.problem(what, f"name {window.name!r}, expected {self.description['caption']!r}")
        self.check_states(what, window, {pyatspi.STATE_SHOWING, pyatspi.STATE_ACTIVE}, set())
        self.check_parts(what, window, "")
        first_focus = f"{self.first_focus['name']} ({self.read_out(self.first_focus)})"
        if self.focused != [first_focus]:
            self.problem("the focus", f"on {self.focused or 'nothing'}, expected on {first_focus}")
        # The list of command-line arguments, never shown, is met nowhere.
        hidden = {
            row
            for c in self.description["controls"]
            if not self.read_out(c)
            for row in c["items"]
        }
        for node in pyatspi.utils.findAllDescendants(window, lambda n: n.name in hidden):
            self.problem("the tree", f"holds {described(node)}, a row of a list never shown")

    def check_parts(self, what, node, parent):
        expected = self.parts_of(parent)
        actual = children(node)
        if len(actual) != len(expected):
            self.problem(
                what,
                f"has {[described(n) for n in actual]}, expected "
                f"{[self.read_out(c) for c in expected]}",
            )
            return
        for control, part in zip(expected, actual):
            self.check_control(control, part)

    def check_control(self, control, node):
        name = self.read_out(control)
        what = f"{control['name']} ({name})"
        role = role_name(node.getRole())
        roles = {"password text"} if control["password"] else ROLES[control["kind"]]
        if role not in roles:
            self.problem(what, f"role {role}, expected {' or '.join(sorted(roles))}")
        if node.name != name:
            self.problem(what, f"name {node.name!r}, expected {name!r}")
        if node.description != control["description"]:
            self.problem(
                what, f"description {node.description!r}, expected {control['description']!r}"
            )
        shown = control["name"] in self.shown
        on = {pyatspi.STATE_ENABLED, pyatspi.STATE_SENSITIVE}
        off = set()
        (on if shown else off).update({pyatspi.STATE_SHOWING, pyatspi.STATE_VISIBLE})
        (on if control["tabStop"] else off).add(pyatspi.STATE_FOCUSABLE)
        if control["kind"] in ("Edit", "ComboBox"):
            edit = control["kind"] == "Edit"
            on.add(pyatspi.STATE_EDITABLE if edit else pyatspi.STATE_EXPANDABLE)
        self.check_states(what, node, on, off)

        kind = control["kind"]
        if kind == "Panel":
            self.check_parts(what, node, control["name"])
        elif kind == "TabSet":
            self.check_tabs(what, node)
        elif kind == "RadioGroup":
            self.check_radio_buttons(what, node, control, shown)
        elif kind == "ComboBox":
            self.check_list(what, node, control, name)

    def check_tabs(self, what, node):
        captions = [page["caption"] for page in self.description["pages"]]
        self.check_choices(
            what,
            node,
            "page tab",
            captions,
            self.page,
            pyatspi.STATE_SELECTED,
            {pyatspi.STATE_SELECTABLE},
        )

    def check_radio_buttons(self, what, node, control, shown):
        self.check_choices(
            what,
            node,
            "radio button",
            control["items"],
            control["itemIndex"],
            pyatspi.STATE_CHECKED,
            {pyatspi.STATE_SHOWING} if shown else set(),
        )

    # The node's children are one of the role for each name, in order; the chosen one alone has
    # the mark, and every one has the states of `always`.
    def check_choices(self, what, node, role, names, chosen, mark, always):
        choices = children(node)
        if [c.name for c in choices] != names or any(
            role_name(c.getRole()) != role for c in choices
        ):
            self.problem(what, f"has {[described(c) for c in choices]}, expected {role}s {names}")
            return
        for index, choice in enumerate(choices):
            marked = {mark} if index == chosen else set()
            self.check_states(
                f"the {role} {choice.name!r}", choice, always | marked, {mark} - marked
            )

    def check_list(self, what, node, control, name):
        parts = children(node)
        lists = [p for p in parts if role_name(p.getRole()) == "list"]
        edits = [p for p in parts if role_name(p.getRole()) in ROLES["Edit"]]
        if len(parts) != 2 or len(lists) != 1 or len(edits) != 1:
            self.problem(what, f"has {[described(p) for p in parts]}, expected a list and a text")
            return
        rows = [row.name for row in children(lists[0])]
        if rows != control["items"]:
            self.problem(what, f"lists {rows}, expected {control['items']}")
        edit = edits[0]
        if edit.name != name:
            self.problem(what, f"its edit field is named {edit.name!r}, expected {name!r}")
        text = edit.queryText().getText(0, -1)
        row = control["items"][control["itemIndex"]]
        if text != row:
            self.problem(what, f"its edit field holds {text!r}, expected {row!r}")
        self.check_states(f"{what}'s edit field", edit, {pyatspi.STATE_EDITABLE}, set())


def read(pid, description, page):
    Atspi.set_timeout(5000, 15000)
    deadline = time.monotonic() + LIMIT
    problems = ["the launcher is not on the accessibility bus"]
    while True:
        try:
            app = launcher_app(pid)
            if app is not None:
                app.clear_cache()
                reading = Reading(description, page)
                reading.check_window(app)
                problems = reading.problems
                if not problems:
                    return 0
        except GLib.Error as error:  # an object gone while read, a call that timed out
            problems = [f"reading failed: {error.message}"]
        if time.monotonic() > deadline:
            print(f"the window does not read out as described (page {page}):", file=sys.stderr)
            for problem in problems:
                print(f"  {problem}", file=sys.stderr)
            return 1
        time.sleep(0.05)


def dump(pid):
    Atspi.set_timeout(5000, 15000)
    deadline = time.monotonic() + LIMIT
    app = launcher_app(pid)
    while app is None or app.childCount == 0:
        if time.monotonic() > deadline:
            print("the launcher is not on the accessibility bus", file=sys.stderr)
            return 1
        time.sleep(0.05)
        app = launcher_app(pid)

    def walk(node, depth):
        names = sorted(pyatspi.stateToString(s) for s in states(node))
        line = f"{'  ' * depth}[{role_name(node.getRole())}] {node.name!r}"
        if node.description:
            line += f" ({node.description!r})"
        print(f"{line} {' '.join(names)}")
        for child in children(node):
            walk(child, depth + 1)

    walk(app, 0)
    return 0


def main(arguments):
    if len(arguments) == 5 and arguments[1] == "check":
        with open(arguments[3], encoding="utf-8") as file:
            description = json.load(file)
        return read(int(arguments[2]), description, int(arguments[4]))
    if len(arguments) == 3 and arguments[1] == "dump":
        return dump(int(arguments[2]))
    print(__doc__, file=sys.stderr)
    return 2


sys.exit(main(sys.argv))
