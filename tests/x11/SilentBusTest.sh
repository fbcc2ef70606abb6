#!/usr/bin/env bash
# The real launcher on a session bus that takes connections but never answers: its window shows
# all the same (the keyring's wait for the bus is bounded, and Qt's own use of the bus does not
# wait for it), and closing it still ends the program once the boxes about the keyring are
# answered. A test in ctest (SilentBus.<case>); tests/e2e/harness.sh runs it and says how.
#
#   SilentBusTest.sh CASE LAUNCHER
set -euo pipefail
LAUNCHER_KIND=linux
source "$(dirname "$0")/../e2e/harness.sh"

# Answers the boxes that show with Return, as a player would.
answer_boxes() {
    local w
    for w in $(visible_windows other); do
        { focus "$w" && xdo key Return; } 2>/dev/null || true
    done
}
main_shown() {
    main=$(visible_windows main | head -n1)
    [ -n "$main" ]
}
shown_or_answer() { main_shown || { answer_boxes && false; }; }
ended_or_answer() { launcher_ended || { answer_boxes && false; }; }

case_window_shows_and_closes() {
    # The silent bus: a socket whose connections wait in its queue, never taken nor answered.
    python3 -c '
import socket, sys, time
bus = socket.socket(socket.AF_UNIX)
bus.bind(sys.argv[1])
bus.listen(16)
time.sleep(600)' "$work/bus" &
    helpers+=($!)
    wait_for "the silent bus did not start" test -S "$work/bus"
    start_launcher DBUS_SESSION_BUS_ADDRESS="unix:path=$work/bus"

    # The box at start says why the password could not be read; the window shows all the same.
    wait_for "no window on a silent session bus" shown_or_answer
    # Closing saves; the keyring's failure is reported in a box, and answering it ends the program.
    "$here/close-window.py" "$main"
    wait_for "the launcher did not end after closing" ended_or_answer
    expect_exit 0
}

run_case "$@"
