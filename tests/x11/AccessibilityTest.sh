#!/usr/bin/env bash
# The real Linux launcher as a blind or keyboard-only player meets it: its window read through
# AT-SPI, as a screen reader reads it, on the accessibility bus of the case's private session
# (at-spi-bus-launcher), and held against the form's description: each control's role, name,
# description and states, the page tabs, nothing that is never shown; and after every page
# switch, by the keys or by a click, the new page's first control has the focus, and Enter and
# typing work there. Each case is a test of its own in ctest (Accessibility.<case>);
# tests/e2e/harness.sh runs it and says how.
#
#   QUORBEL_FORM_DESCRIPTION=PROGRAM AccessibilityTest.sh CASE LAUNCHER
#
# PROGRAM is print-form-description (tests/support/PrintFormDescription.cpp). The checks run under
# the system's Python, which has Debian's pyatspi (python3-pyatspi).
set -euo pipefail
LAUNCHER_KIND=linux
source "$(dirname "$0")/../e2e/harness.sh"

# The accessibility bus of the private session, started by its launcher as a desktop starts it.
# Nothing else of a desktop runs: no screen reader, only the checks that read the tree.
accessibility_bus_answers() {
    bus_has_owner org.a11y.Bus &&
        timeout 5 dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
            org.a11y.Bus.GetAddress 2>/dev/null | grep -q 'unix:'
}
start_accessibility_bus() {
    local launcher
    for launcher in /usr/libexec/at-spi-bus-launcher /usr/lib/at-spi2-core/at-spi-bus-launcher; do
        [ -x "$launcher" ] && break
    done
    [ -x "$launcher" ] || fail "at-spi-bus-launcher is missing (Debian's at-spi2-core)"
    "$launcher" --launch-immediately >"$work/at-spi.log" 2>&1 &
    helpers+=($!)
    wait_for "the accessibility bus did not start" accessibility_bus_answers
}

# Starts the launcher with its accessibility on and gives its window the focus. The pointer rests
# outside the window, where it shows no hint: a hint is a window of its own in the tree.
open_accessible_window() {
    [ -n "${QUORBEL_FORM_DESCRIPTION:-}" ] || fail "QUORBEL_FORM_DESCRIPTION is not set"
    "$QUORBEL_FORM_DESCRIPTION" >"$work/description.json" || fail "no form description"
    start_accessibility_bus
    xdo mousemove 0 0
    open_window QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
}

# Waits until the window reads out as described with the given page shown and its first control
# focused.
reads_out() { # page
    timeout "$((LIMIT + 30))" /usr/bin/python3 "$here/atspi-check.py" check "$pid" \
        "$work/description.json" "$1" || fail "the window does not read out as described on page $1"
}

# The window as described at start, and after Ctrl+Tab on the second page; Ctrl+PageUp back.
case_tree_on_both_pages() {
    open_accessible_window
    reads_out 0
    xdo key --clearmodifiers ctrl+Tab
    reads_out 1
    xdo key --clearmodifiers ctrl+Prior
    reads_out 0
}

# Ctrl+Tab there and back leaves the focus on "Start the game", and Enter starts the game.
case_page_keys_then_enter() {
    open_accessible_window
    xdo key --clearmodifiers ctrl+Tab
    reads_out 1
    xdo key --clearmodifiers ctrl+shift+Tab
    reads_out 0
    xdo key Return
    expect_exit 0
    wait_starts 1
    expect_eq "game arguments" "-w1024|-h768|-f2" "$(starts)"
}

# A click on "Server options" focuses the server name, with its text selected: what the player
# types replaces it. A click on "Game options" focuses "Start the game".
case_tab_click_then_typing() {
    open_accessible_window
    click "${SERVER_TAB[@]}"
    reads_out 1
    xdo type --delay 5 -- "Clicked Server"
    click "${GAME_TAB[@]}"
    reads_out 0
    close_saves $'2\r\n1\r\n2\r\n4\r\nClicked Server\r\n\r\n'
}

# Seven Ctrl+Tab as fast as keys go: the second page, its first field focused, and typing lands
# there.
case_fast_page_keys() {
    open_accessible_window
    xdo key --clearmodifiers --delay 0 $(printf 'ctrl+Tab %.0s' 1 2 3 4 5 6 7)
    reads_out 1
    xdo type --delay 5 -- "Fast"
    click "${CLOSE_BUTTON[@]}"
    expect_exit 0
    expect_file $'2\r\n1\r\n2\r\n4\r\nFast\r\n\r\n'
}

run_case "$@"
