#!/usr/bin/env bash
# Linux players of the Windows game: the real launcher program starts a Windows bin/quorbel.exe
# through the real Wine. Runs in a private session of its own (its own bus and keyring, so that no
# other test's keyring entry reaches the launcher), on a 1024 by 768 Xvfb of its own, in a
# throwaway Wine prefix (scripts/wine-session.sh) shared by the cases, each case in a temporary
# game folder whose bin/quorbel.exe is the Windows stand-in game (built with mingw-w64), which
# records every start.
#
#   WineFallbackTest.sh LAUNCHER BUILD_DIR
#   KEEP_WORK=1 ...                          keeps each case's game folder for a look
#
# The cases are the functions case_* below.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)

if [ "${1:-}" != --inside ] && [ "${1:-}" != --case ]; then
    launcher=$(realpath "$1")
    standin=$(realpath "$2")/tests/quorbel-standin.exe
    [ -f "$standin" ] || { echo "FAIL: the Windows stand-in $standin is not built" >&2; exit 1; }
    # With a binfmt_misc handler for Windows programs the system runs bin/quorbel.exe itself and
    # the launcher never turns to Wine: the starts then show only that the game starts, and a
    # missing Wine cannot be seen.
    export SYSTEM_RUNS_WINDOWS_PROGRAMS=
    for entry in /proc/sys/fs/binfmt_misc/*; do
        if [ "$(head -n1 "$entry" 2>/dev/null)" = enabled ] &&
            grep -qE '^(magic 4d5a|extension \.exe)' "$entry" 2>/dev/null; then
            SYSTEM_RUNS_WINDOWS_PROGRAMS=$entry
            echo "NOTE: this system runs Windows programs itself (binfmt_misc $entry):" \
                "the launcher's start through Wine is not exercised here"
        fi
    done
    exec "$root/scripts/private-session.sh" "$root/scripts/with-xvfb.sh" 1024x768 \
        "$root/scripts/wine-session.sh" "$0" --inside "$launcher" "$standin"
fi
mode=$1
if [ "$mode" = --case ]; then
    name=$2
    shift
fi
launcher=$2
standin=$3

readonly START_BUTTON=(177 136) # "Start the game", and "Start the server" on the other page
readonly CLOSE_BUTTON=(91 136)
readonly SERVER_TAB=(140 18)
readonly NAME_EDIT=(144 49)
readonly DEFAULTS=$'2\r\n1\r\n2\r\n4\r\nMy Quorbel Server\r\n\r\n'

fail() {
    echo "FAIL ($name): $*" >&2
    exit 1
}

# Runs the launcher in the game folder, with the given environment changes (env's arguments).
start_launcher() {
    (cd "$game" && exec env "$@" "$launcher") >"$work/stdout" 2>"$work/stderr" &
    pid=$!
}

# Prints the id of the launcher's visible window of the given kind: "main" for the 240 by 165
# window, "box" for any other; waits up to 10 s for it.
find_window() {
    local kind=$1 w geometry
    for _ in $(seq 200); do
        for w in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null); do
            geometry=$(xdotool getwindowgeometry "$w" | awk '/Geometry/ {print $2}')
            if [ "$kind" = main ] && [ "$geometry" = 240x165 ]; then echo "$w"; return; fi
            if [ "$kind" = box ] && [ "$geometry" != 240x165 ]; then echo "$w"; return; fi
        done
        sleep 0.05
    done
    fail "no $kind window appeared"
}

# The X server takes the move and the click in order, so the click lands where the pointer went;
# no --sync, which waits for seconds when the pointer is there already.
click() { xdotool mousemove --window "$main" "$1" "$2" click 1; }
focus() { xdotool windowfocus --sync "$1"; }

wait_exit() {
    for _ in $(seq 200); do
        if ! kill -0 "$pid" 2>/dev/null; then
            exit_code=0
            wait "$pid" || exit_code=$?
            pid=
            return
        fi
        sleep 0.05
    done
    fail "the launcher did not end"
}

# The launcher has not ended by itself. The cases then work it further and see the effect in
# launcher.ini, which shows that it stayed open rather than ending a moment later.
still_running() {
    kill -0 "$pid" 2>/dev/null || fail "the launcher ended"
}

# The stand-in's records, one line per start: the Windows program's name as it saw it, then
# its arguments as CommandLineToArgvW parsed them, joined by "|". A record's fields end in NUL
# bytes; the program's name is the last field that ends in quorbel.exe.
starts() {
    local f
    for f in "$game"/bin/starts/*.start; do
        [ -e "$f" ] || continue
        tr '\0' '\n' <"$f" | awk '{ field[NR] = $0 } /quorbel\.exe$/ { program = NR }
            END { line = field[program]; for (i = program + 1; i <= NR; i++) line = line "|" field[i]; print line }'
    done
}

# Waits up to 30 s for the given number of starts: Wine takes a second or two.
wait_starts() {
    for _ in $(seq 600); do
        [ "$(starts | wc -l)" -ge "$1" ] && return
        sleep 0.05
    done
    fail "expected $1 starts, got: $(starts)"
}

expect_eq() { # what expected actual
    [ "$2" = "$3" ] || fail "$1: expected [$2], got [$3]"
}

expect_file() { # expected bytes of launcher.ini
    [ -f "$game/launcher.ini" ] || fail "launcher.ini is missing"
    expect_eq "launcher.ini" "$(printf '%s' "$1" | od -An -c | tr -s ' \n' ' ')" \
        "$(od -An -c "$game/launcher.ini" | tr -s ' \n' ' ')"
}

# Wine names the program by its Windows path, on drive Z: (the root of the file system).
program_name() { printf 'Z:%s' "$(tr / '\\' <<<"$game/bin/quorbel.exe")"; }

case_enter_starts_windows_game() {
    start_launcher -u WINE
    main=$(find_window main)
    focus "$main"
    xdotool key Return
    wait_exit
    expect_eq "exit code" 0 "$exit_code"
    wait_starts 1
    expect_eq "game start" "$(program_name)|-w1024|-h768|-f2" "$(starts)"
    expect_file "$DEFAULTS"
}

case_server_name_arrives_as_one_argument() {
    local server_name='Friday Arena; rm -rf ~ & $(touch by-shell) `touch by-shell` * | x'
    start_launcher -u WINE
    main=$(find_window main)
    focus "$main"
    click "${SERVER_TAB[@]}"
    click "${NAME_EDIT[@]}"
    xdotool key --clearmodifiers ctrl+a
    xdotool type --delay 5 -- "$server_name"
    click "${START_BUTTON[@]}"
    wait_starts 1
    expect_eq "server start" "$(program_name)|-d|-c4|-n$server_name" "$(starts)"
    still_running
    [ ! -e "$game/by-shell" ] || fail "a shell ran the server name"
    click "${CLOSE_BUTTON[@]}"
    wait_exit
    expect_eq "exit code" 0 "$exit_code"
    expect_file $'2\r\n1\r\n2\r\n4\r\n'"$server_name"$'\r\n\r\n'
}

case_missing_wine_is_explained() {
    if [ -n "$SYSTEM_RUNS_WINDOWS_PROGRAMS" ]; then
        echo "SKIP ($name): the system starts Wine itself"
        exit 0
    fi
    start_launcher WINE="$work/no-wine-here"
    main=$(find_window main)
    focus "$main"
    xdotool key Return
    local box
    box=$(find_window box)
    expect_eq "box caption" "Quorbel" "$(xdotool getwindowname "$box")"
    still_running
    expect_eq "starts" "" "$(starts)"
    [ ! -e "$game/launcher.ini" ] || fail "launcher.ini was written"
    focus "$box"
    xdotool key Return
    focus "$main"
    click "${CLOSE_BUTTON[@]}"
    wait_exit
    expect_eq "exit code" 0 "$exit_code"
    expect_file "$DEFAULTS"
}

if [ "$mode" = --inside ]; then
    failures=0
    for name in $(declare -F | sed -n 's/^declare -f case_//p'); do
        "$0" --case "$name" "$launcher" "$standin" || failures=$((failures + 1))
    done
    echo "Wine cases failed: $failures"
    exit "$failures"
fi

pid=
work=$(mktemp -d)
game=$work/game
cleanup() {
    [ -n "$pid" ] && kill -9 "$pid" 2>/dev/null || true
    [ -z "${KEEP_WORK:-}" ] && rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$game/bin"
cp "$standin" "$game/bin/quorbel.exe"
"case_$name"
echo "PASS ($name)"
