#!/usr/bin/env bash
# End-to-end runs of the Windows launcher under Wine as a player meets it: each case on a 1024 by
# 768 Xvfb of its own, with a Wine prefix of its own (a copy of one made once) and its own
# wineserver, in a temporary game folder holding quorbel-launcher.exe and the stand-in game
# bin/quorbel.exe, which records every start. Worked with xdotool key presses and clicks.
#
#   EndToEndTest.sh --make-prefix DIR                    makes the prefix that the cases copy
#   EndToEndTest.sh --case NAME LAUNCHER STANDIN PREFIX  runs one case
#   KEEP_WORK=1 ...                                      keeps the case's folder for a look
#
# The cases are the functions case_* below.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../.." && pwd)

if [ "${1:-}" = "--make-prefix" ]; then
    target=$2
    rm -rf "$target"
    # The throwaway session's prefix (fonts, classic theme, unmanaged windows), copied out once
    # its wineserver has written everything down.
    exec "$top/scripts/wine-session.sh" bash -c '
        wineserver -k </dev/null >/dev/null 2>&1 || true
        timeout 30 wineserver -w </dev/null >/dev/null 2>&1 || true
        cp -a "$WINEPREFIX" "$1"' make-prefix "$target"
fi

if [ "${1:-}" != "--case" ] || [ $# -lt 5 ]; then
    echo "usage: $0 --make-prefix DIR | --case NAME LAUNCHER STANDIN PREFIX" >&2
    exit 2
fi
name=$2
if [ -z "${QUORBEL_ON_DISPLAY:-}" ]; then
    QUORBEL_ON_DISPLAY=1 exec "$top/scripts/with-xvfb.sh" 1024x768 "$0" "$@"
fi
launcher=$(realpath "$3")
standin=$(realpath "$4")
template=$(realpath "$5")

# Window coordinates of the controls that the cases work.
readonly START_BUTTON=(177 136) # "Start the game", and "Start the server" on the other page
readonly CLOSE_BUTTON=(91 136)
readonly SERVER_TAB=(140 18)
readonly NAME_EDIT=(144 49)
readonly PASSWORD_EDIT=(144 76)
readonly WINDOWED_RADIO=(40 107)

readonly DEFAULTS=$'2\r\n1\r\n2\r\n4\r\nMy Quorbel Server\r\n\r\n'

fail() {
    echo "FAIL ($name): $*" >&2
    exit 1
}

pid=
work=$(mktemp -d)
game=$work/game
cleanup() {
    [ -n "$pid" ] && kill -9 "$pid" 2>/dev/null || true
    timeout 30 wineserver -k </dev/null >/dev/null 2>&1 || true
    timeout 30 wineserver -w </dev/null >/dev/null 2>&1 || true
    [ -z "${KEEP_WORK:-}" ] && rm -rf "$work"
}
trap cleanup EXIT

# A prefix and a wineserver of the case's own, warmed up on the case's display, so that Wine's
# background programs (the clipboard's among them) serve this display and nothing is shared.
SECONDS=0
cp -a "$template" "$work/prefix"
export WINEPREFIX=$work/prefix
export WINEDEBUG=-all
export WINEDLLOVERRIDES='mscoree,mshtml=;winemenubuilder.exe=d'
timeout 30 wineserver -p </dev/null >/dev/null 2>&1
if [ "$name" = screen_density_120_dpi ]; then
    # 120 dots per inch for the programs started from now on.
    timeout 60 wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 120 /f \
        </dev/null >/dev/null 2>&1 || fail "the density could not be set"
fi
timeout 60 wine cmd /c exit 0 </dev/null >/dev/null 2>&1 || fail "Wine did not start"
echo "Wine ready after ${SECONDS}s"

# The stand-in records its starts in bin/starts.
mkdir -p "$game/bin"
cp "$launcher" "$game/quorbel-launcher.exe"
cp "$standin" "$game/bin/quorbel.exe"
records=$game/bin/starts

# Runs the launcher in the game folder, as a player starts it there.
start_launcher() {
    (cd "$game" && exec wine quorbel-launcher.exe) >"$work/stdout" 2>"$work/stderr" &
    pid=$!
}

# Prints the id of the launcher's visible window: "main" for the 240 by 165 window, "box" for the
# error box (captioned "Quorbel", of another size); waits up to 20 s for it.
find_window() {
    local kind=$1 w geometry
    for _ in $(seq 400); do
        for w in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null); do
            geometry=$(xdotool getwindowgeometry "$w" 2>/dev/null | awk '/Geometry/ {print $2}')
            if [ "$kind" = main ] && [ "$geometry" = 240x165 ]; then
                echo "$w"
                return
            fi
            if [ "$kind" = box ] && [ -n "$geometry" ] && [ "$geometry" != 240x165 ] &&
                [ "$(xdotool getwindowname "$w" 2>/dev/null)" = Quorbel ]; then
                echo "$w"
                return
            fi
        done
        sleep 0.05
    done
    fail "no $kind window appeared"
}

visible_main_windows() {
    local w
    for w in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null || true); do
        if xdotool getwindowgeometry "$w" 2>/dev/null | grep -q 'Geometry: 240x165'; then
            echo "$w"
        fi
    done
}

# The X server takes the move and the click in order, so the click lands where the pointer went;
# no --sync, which waits for seconds when the pointer is there already.
click() { xdotool mousemove --window "$main" "$1" "$2" click 1; }

# Selects the whole text of the edit field at x y (a classic edit field has no Ctrl+A).
select_field() {
    click "$1" "$2"
    xdotool key --clearmodifiers Home shift+End
}

type_into() { # x y text: replaces the text of an edit field
    select_field "$1" "$2"
    xdotool type --delay 5 -- "$3"
}

focus() { xdotool windowfocus --sync "$1" 2>/dev/null || xdotool windowfocus "$1"; }

# Waits until the launcher has ended and sets exit_code to its exit code.
wait_exit() {
    for _ in $(seq 400); do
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

# Waits until no stand-in game of this case's Wine runs any more (Wine names a process after its
# program). Wine's CreateProcess returns only once the new process runs, so after the launcher
# has ended every game it started is recorded by then, and no start is still to come.
wait_games_ended() {
    local comm running
    for _ in $(seq 400); do
        running=
        for comm in $(grep -lx quorbel.exe /proc/[0-9]*/comm 2>/dev/null || true); do
            if tr '\0' '\n' 2>/dev/null <"${comm%/comm}/environ" |
                grep -qxF "WINEPREFIX=$WINEPREFIX"; then
                running=1
            fi
        done
        [ -z "$running" ] && return
        sleep 0.05
    done
    fail "the started games did not end"
}

# The recorded starts, each as its parsed arguments after the program's name joined by "|".
starts() {
    local f
    for f in "$records"/*.start; do
        [ -e "$f" ] && tr '\0' '\n' <"$f" | tail -n +6 | paste -sd'|'
    done
    return 0
}

# The recorded starts' show states (STARTUPINFO's wShowWindow), one a line.
show_states() {
    local f
    for f in "$records"/*.start; do
        [ -e "$f" ] && tr '\0' '\n' <"$f" | sed -n 2p
    done
    return 0
}

# The recorded starts' whole command lines, one a line.
command_lines() {
    local f
    for f in "$records"/*.start; do
        [ -e "$f" ] && tr '\0' '\n' <"$f" | sed -n 4p
    done
    return 0
}

wait_starts() {
    for _ in $(seq 400); do
        [ "$(ls "$records"/*.start 2>/dev/null | wc -l)" -ge "$1" ] && return
        sleep 0.05
    done
    fail "expected $1 starts, got: $(starts)"
}

expect_eq() { # what expected actual
    [ "$2" = "$3" ] || fail "$1: expected [$2], got [$3]"
}

file_bytes() { od -An -c "$1" | tr -s ' \n' ' '; }

expect_file() { # expected bytes of launcher.ini
    [ -f "$game/launcher.ini" ] || fail "launcher.ini is missing"
    expect_eq "launcher.ini" "$(printf '%s' "$1" | od -An -c | tr -s ' \n' ' ')" \
        "$(file_bytes "$game/launcher.ini")"
}

# Enter on the launcher's first focus: the game starts with these arguments, launcher.ini holds
# these bytes, and the launcher ends with 0.
enter_starts_game() { # arguments, file bytes
    main=$(find_window main)
    focus "$main"
    xdotool key Return
    wait_exit
    expect_eq "exit code" 0 "$exit_code"
    wait_starts 1
    expect_eq "game arguments" "$1" "$(starts)"
    expect_file "$2"
}

case_place_and_size() {
    start_launcher
    main=$(find_window main)
    eval "$(xdotool getwindowgeometry --shell "$main")"
    expect_eq "place and size" "392,301 240x165" "$X,$Y ${WIDTH}x$HEIGHT"
    expect_eq "title" "Quorbel" "$(xdotool getwindowname "$main")"
}

case_enter_starts_game() {
    start_launcher
    enter_starts_game "-w1024|-h768|-f2" "$DEFAULTS"
    expect_eq "command line" "bin/quorbel.exe -w1024 -h768 -f2" "$(command_lines)"
    expect_eq "show state (SW_SHOWNORMAL)" 1 "$(show_states)"
}

# The server's name reaches it as one argument, whatever its signs; two quick clicks on "Start the
# server" start two servers, and the launcher stays open until Close, which saves the name.
case_server_name_is_one_argument() {
    start_launcher
    main=$(find_window main)
    focus "$main"
    click "${SERVER_TAB[@]}"
    type_into "${NAME_EDIT[@]}" "Bob's \"Arena\"; rm -rf ~ & \$(pw) | x"
    click "${START_BUTTON[@]}"
    wait_starts 1
    click "${START_BUTTON[@]}"
    wait_starts 2
    local line='bin/quorbel.exe -d -c4 -n"Bob'"'"'s "Arena"; rm -rf ~ & $(pw) | x"'
    expect_eq "command lines" "$line"$'\n'"$line" "$(command_lines)"
    local server="-d|-c4|-nBob's Arena; rm -rf ~ & \$(pw) | x"
    expect_eq "servers" "$server"$'\n'"$server" "$(starts)"
    still_running
    [ ! -e "$game/launcher.ini" ] || fail "launcher.ini was written before the window closed"
    click "${CLOSE_BUTTON[@]}"
    wait_exit
    expect_eq "exit code" 0 "$exit_code"
    expect_file $'2\r\n1\r\n2\r\n4\r\nBob\'s "Arena"; rm -rf ~ & $(pw) | x\r\n\r\n'
}

case_close_writes_defaults() {
    start_launcher
    main=$(find_window main)
    focus "$main"
    click "${CLOSE_BUTTON[@]}"
    wait_exit
    expect_eq "exit code" 0 "$exit_code"
    expect_file "$DEFAULTS"
    expect_eq "size of launcher.ini" 33 "$(stat -c %s "$game/launcher.ini")"
    expect_eq "starts" "" "$(starts)"
}

case_bad_number_box_before_window() {
    printf '3\r\nword\r\n0\r\n9\r\nName\r\n\r\n' >"$game/launcher.ini"
    start_launcher
    local box
    box=$(find_window box)
    expect_eq "main window shown before OK" "" "$(visible_main_windows)"
    focus "$box"
    xdotool key Return
    enter_starts_game "-w1152|-h864|-f2" $'3\r\n1\r\n2\r\n4\r\nMy Quorbel Server\r\n\r\n'
}

case_missing_game_keeps_launcher() {
    rm "$game/bin/quorbel.exe"
    start_launcher
    main=$(find_window main)
    focus "$main"
    xdotool key Return
    local box
    box=$(find_window box)
    still_running
    [ ! -e "$game/launcher.ini" ] || fail "launcher.ini was written"
    focus "$box"
    xdotool key Return
    focus "$main"
    click "${CLOSE_BUTTON[@]}"
    wait_exit
    expect_eq "exit code" 0 "$exit_code"
    expect_file "$DEFAULTS"
}

case_password_kept_across_runs() {
    start_launcher
    main=$(find_window main)
    focus "$main"
    click "${SERVER_TAB[@]}"
    type_into "${PASSWORD_EDIT[@]}" 's3cret pw'
    click "${CLOSE_BUTTON[@]}"
    wait_exit
    expect_eq "exit code" 0 "$exit_code"
    expect_file "$DEFAULTS"
    if grep -rqs 's3cret' "$game" "$WINEPREFIX"/*.reg; then
        fail "the password is in a file as plain text"
    fi

    # The second run fetches it from the Credential Manager and hands it to the server.
    start_launcher
    main=$(find_window main)
    focus "$main"
    click "${SERVER_TAB[@]}"
    click "${START_BUTTON[@]}"
    wait_starts 1
    expect_eq "server" '-d|-c4|-nMy Quorbel Server|-ps3cret pw' "$(starts)"
    click "${CLOSE_BUTTON[@]}"
    wait_exit
    expect_file "$DEFAULTS"
}

case_pasted_line_break() {
    start_launcher
    main=$(find_window main)
    focus "$main"
    click "${SERVER_TAB[@]}"
    printf 'First line\r\nsecond line\n' | timeout 10 xclip -selection clipboard -loops 5
    select_field "${NAME_EDIT[@]}"
    xdotool key --clearmodifiers ctrl+v
    still_running
    click "${CLOSE_BUTTON[@]}"
    wait_exit
    expect_eq "exit code" 0 "$exit_code"
    expect_file $'2\r\n1\r\n2\r\n4\r\nFirst line\r\n\r\n'
}

case_folder_named_launcher_ini() {
    mkdir "$game/launcher.ini"
    start_launcher
    main=$(find_window main)
    focus "$main"
    click "${WINDOWED_RADIO[@]}"
    click "${CLOSE_BUTTON[@]}"
    local box
    box=$(find_window box)
    still_running
    focus "$box"
    xdotool key Return
    rmdir "$game/launcher.ini"
    focus "$main"
    click "${CLOSE_BUTTON[@]}"
    wait_exit
    expect_eq "exit code" 0 "$exit_code"
    expect_file $'2\r\n0\r\n2\r\n4\r\nMy Quorbel Server\r\n\r\n'
}

case_fast_repeated_enter() {
    start_launcher
    main=$(find_window main)
    focus "$main"
    xdotool key --delay 0 Return Return Return Return Return Return
    wait_exit
    expect_eq "exit code" 0 "$exit_code"
    wait_games_ended
    expect_eq "games started" "-w1024|-h768|-f2" "$(starts)"
}

# Escape presses nothing; Shift+Tab goes from "Start the game" back to "Close", Tab walks the page
# "Game options" (Start the game, the two lists, the checked radio button) and comes back to
# "Close"; Enter on a list presses nothing, Enter on "Close" closes without starting the game.
case_keyboard_walks_the_page() {
    start_launcher
    main=$(find_window main)
    focus "$main"
    xdotool key --delay 50 Escape shift+Tab Tab Tab Return Tab Tab Tab
    still_running
    xdotool key Return
    wait_exit
    expect_eq "exit code" 0 "$exit_code"
    wait_games_ended
    expect_eq "starts" "" "$(starts)"
    expect_file "$DEFAULTS"
}

# Ctrl+Tab, Ctrl+PageUp, Ctrl+PageDown and Ctrl+Shift+Tab switch between the two pages, and Tab
# then walks the page shown: from its first field, the server's name, to "Start the server"; from
# "Start the game" on the other page. The name typed on the server page reaches both the server
# and launcher.ini.
case_control_keys_switch_pages() {
    start_launcher
    main=$(find_window main)
    focus "$main"
    xdotool key --delay 50 ctrl+Tab Tab
    xdotool type --delay 5 -- "Keyed Arena"
    xdotool key --delay 50 ctrl+Prior ctrl+Next Tab Tab Tab Tab Return
    wait_starts 1
    expect_eq "server" "-d|-c4|-nKeyed Arena" "$(starts)"
    xdotool key --delay 50 ctrl+shift+Tab Tab Return
    wait_exit
    expect_eq "exit code" 0 "$exit_code"
    wait_games_ended
    expect_eq "server, then game" "-d|-c4|-nKeyed Arena"$'\n'"-w1024|-h768|-f2" "$(starts)"
    expect_file $'2\r\n1\r\n2\r\n4\r\nKeyed Arena\r\n\r\n'
}

# The ids of the launcher's visible windows other than the main window: a hint, a box.
other_windows() {
    local w
    for w in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null || true); do
        [ "$w" = "$main" ] || echo "$w"
    done
}

# Resting the pointer on the server's name shows its hint in a window of its own, which goes
# away again while the pointer stays.
case_hint_on_the_name() {
    start_launcher
    main=$(find_window main)
    focus "$main"
    click "${SERVER_TAB[@]}"
    xdotool mousemove --sync --window "$main" "${NAME_EDIT[@]}"
    local shown=
    for _ in $(seq 200); do
        shown=$(other_windows)
        [ -n "$shown" ] && break
        sleep 0.05
    done
    [ -n "$shown" ] || fail "no hint appeared"
    for _ in $(seq 200); do
        [ -z "$(other_windows)" ] && break
        sleep 0.05
    done
    expect_eq "windows after the hint's time" "" "$(other_windows)"
    still_running
    click "${CLOSE_BUTTON[@]}"
    wait_exit
    expect_eq "exit code" 0 "$exit_code"
    expect_file "$DEFAULTS"
}

# Logging off ends the launcher at once: no close operation, nothing saved.
case_session_end_saves_nothing() {
    start_launcher
    main=$(find_window main)
    focus "$main"
    click "${WINDOWED_RADIO[@]}"
    timeout 60 wineboot --end-session </dev/null >/dev/null 2>&1 || true
    wait_exit
    [ ! -e "$game/launcher.ini" ] || fail "launcher.ini was written"
    expect_eq "starts" "" "$(starts)"
}

# At 120 dots per inch the font grows to Tahoma at 14 pixels, whose text height is 17: every size
# grows by 17 / 13, the window to 314 by 216, still centred; Enter still starts the game.
case_screen_density_120_dpi() {
    start_launcher
    local w geometry=
    for _ in $(seq 400); do
        w=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -n1 || true)
        [ -n "$w" ] && geometry=$(xdotool getwindowgeometry "$w" | awk '/Position|Geometry/ {print $2}' | paste -sd' ')
        [ -n "$geometry" ] && break
        sleep 0.05
    done
    expect_eq "place and size" "355,276 314x216" "$geometry"
    focus "$w"
    xdotool key Return
    wait_exit
    expect_eq "exit code" 0 "$exit_code"
    wait_starts 1
    expect_eq "game arguments" "-w1024|-h768|-f2" "$(starts)"
}

"case_$name"
echo "PASS ($name) after ${SECONDS}s"
