#!/usr/bin/env bash
# Linux players of the Windows game: the real Linux launcher starts a Windows bin/quorbel.exe (the
# Windows stand-in game, built with mingw-w64, which records every start) through the real Wine,
# in a copy of one throwaway Wine prefix. Each case is a test of its own in ctest
# (WineFallback.<case>); tests/e2e/harness.sh runs it and says how.
#
#   WineFallbackTest.sh CASE LAUNCHER STANDIN PREFIX   runs one case
#   WineFallbackTest.sh --make-prefix DIR              makes the prefix that the cases copy
set -euo pipefail
LAUNCHER_KIND=linux
source "$(dirname "$0")/../e2e/harness.sh"

# With a binfmt_misc handler for Windows programs the system runs bin/quorbel.exe itself and the
# launcher never turns to Wine: the starts then show only that the game starts, and a missing
# Wine cannot be seen. Prints the handler, if any.
system_runs_windows_programs() {
    local entry
    for entry in /proc/sys/fs/binfmt_misc/*; do
        if [ "$(head -n1 "$entry" 2>/dev/null)" = enabled ] &&
            grep -qE '^(magic 4d5a|extension \.exe)' "$entry" 2>/dev/null; then
            echo "$entry"
        fi
    done
}
handler=$(system_runs_windows_programs)
if [ -n "$handler" ]; then
    echo "NOTE: this system runs Windows programs itself (binfmt_misc $handler):" \
        "the launcher's start through Wine is not exercised here"
fi

# The starts as the stand-in saw them: Wine names the program by its Windows path, on drive Z:
# (the root of the file system), followed by its arguments.
starts_with_program() { record_fields 5; }
program_name() { printf 'Z:%s' "$(tr / '\\' <<<"$game/bin/quorbel.exe")"; }

case_enter_starts_game() {
    start_launcher -u WINE
    enter_starts_game "-w1024|-h768|-f2" "$DEFAULTS"
    expect_eq "game start" "$(program_name)|-w1024|-h768|-f2" "$(starts_with_program)"
}

case_server_name_is_one_argument() {
    local server_name='Friday Arena; rm -rf ~ & $(touch by-shell) `touch by-shell` * | x'
    open_window -u WINE
    click "${SERVER_TAB[@]}"
    type_into "${NAME_EDIT[@]}" "$server_name"
    click "${START_BUTTON[@]}"
    wait_starts 1
    expect_eq "server start" "$(program_name)|-d|-c4|-n$server_name" "$(starts_with_program)"
    still_running
    [ ! -e "$game/by-shell" ] || fail "a shell ran the server name"
    close_saves $'2\r\n1\r\n2\r\n4\r\n'"$server_name"$'\r\n\r\n'
}

case_missing_wine_is_explained() {
    if [ -n "$handler" ]; then
        echo "SKIP ($name): the system starts Wine itself"
        exit 0
    fi
    open_window WINE="$work/no-wine-here"
    xdo key Return
    find_window box >/dev/null
    still_running
    expect_eq "starts" "" "$(starts)"
    expect_no_file
    answer_box
    focus "$main"
    close_saves "$DEFAULTS"
}

run_case "$@"
