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
mounts=() # what a case mounted, the innermost first
cleanup() {
    [ -n "$pid" ] && kill -9 "$pid" 2>/dev/null || true
    local mount
    for mount in "${mounts[@]}"; do umount -l "$mount" 2>/dev/null || true; done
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

# Runs the launcher in the game folder, as a player starts it there; arguments NAME=VALUE are
# added to its environment (LC_ALL chooses Wine's locale, and with it the ANSI code page).
start_launcher() {
    (cd "$game" && exec env "$@" wine quorbel-launcher.exe) >"$work/stdout" 2>"$work/stderr" &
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

# A server name that would move the password into the public name starts nothing: the "Quorbel"
# box says so and the launcher stays. A name whose quotes pair up starts as it always did.
case_server_switches_refused() {
    start_launcher
    main=$(find_window main)
    focus "$main"
    click "${SERVER_TAB[@]}"
    type_into "${NAME_EDIT[@]}" 'Lan Party\'
    type_into "${PASSWORD_EDIT[@]}" 'secret'
    click "${START_BUTTON[@]}"
    local box
    box=$(find_window box)
    still_running
    focus "$box"
    xdotool key Return
    focus "$main"
    type_into "${NAME_EDIT[@]}" 'My "Big" Server'
    click "${START_BUTTON[@]}"
    wait_starts 1
    click "${CLOSE_BUTTON[@]}"
    wait_exit
    expect_eq "exit code" 0 "$exit_code"
    wait_games_ended
    expect_eq "command lines" 'bin/quorbel.exe -d -c4 -n"My "Big" Server" -p"secret"' \
        "$(command_lines)"
    expect_eq "servers" '-d|-c4|-nMy Big Server|-psecret' "$(starts)"
    expect_file $'2\r\n1\r\n2\r\n4\r\nMy "Big" Server\r\n\r\n'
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

# A game folder that the player may not write (here a read-only mount, which refuses root too, as
# Program Files refuses a standard user): the settings go to the player's copy in the prefix's
# VirtualStore, the game folder's launcher.ini stays as shipped, and the next run reads the copy.
case_protected_folder_saves_to_virtual_store() {
    local shipped=$'5\r\n1\r\n2\r\n4\r\nShipped Server\r\n\r\n' reason local_app_data copy
    local saved=$'5\r\n0\r\n2\r\n4\r\nShipped Server\r\n\r\n'
    printf '%s' "$shipped" >"$game/launcher.ini"
    mkdir -p "$records" "$work/starts"
    if ! reason=$(mount --bind "$game" "$game" 2>&1); then
        echo "SKIP: this system lets no bind mount be made here: $reason"
        return 0
    fi
    mounts=("$game")
    if ! reason=$(mount -o remount,ro,bind "$game" 2>&1); then
        echo "SKIP: this system lets no read-only mount be made here: $reason"
        return 0
    fi
    # The stand-in game records its starts in a writable folder mounted inside.
    mount --bind "$work/starts" "$records" || fail "the starts folder could not be mounted"
    mounts=("$records" "$game")
    local_app_data=$(ls -d "$WINEPREFIX"/drive_c/users/*/AppData/Local | grep -v '/Public/' | head -n1)
    [ -n "$local_app_data" ] || fail "the prefix has no AppData\\Local"
    copy=$local_app_data/VirtualStore$(realpath "$game")/launcher.ini

    start_launcher
    main=$(find_window main)
    focus "$main"
    click "${WINDOWED_RADIO[@]}"
    click "${CLOSE_BUTTON[@]}"
    wait_exit
    expect_eq "exit code" 0 "$exit_code"
    expect_file "$shipped"
    [ -f "$copy" ] || fail "no copy in the VirtualStore: $(find "$local_app_data" -name launcher.ini)"
    expect_eq "the copy" "$(printf '%s' "$saved" | od -An -c | tr -s ' \n' ' ')" "$(file_bytes "$copy")"

    start_launcher
    enter_starts_game "-w1280|-h720|-t|-f2" "$shipped"
    wait_games_ended
    expect_eq "starts" "-w1280|-h720|-t|-f2" "$(starts)"
    expect_eq "the copy" "$(printf '%s' "$saved" | od -An -c | tr -s ' \n' ' ')" "$(file_bytes "$copy")"
}


# Tab reaches the checked radio button, "Fullscreen"; Left and Up move the choice to "Windowed" and
# stay there, at the group's first button, as in the Linux window (no wrap-around); Shift+Tab
# goes back from it to "Start the game". The next run starts on "Windowed", where Right and Down
# move to "Fullscreen" and stay there.
case_arrow_keys_move_the_radio_choice() {
    start_launcher
    main=$(find_window main)
    focus "$main"
    xdotool key --delay 50 Tab Tab Tab Left Up shift+Tab shift+Tab shift+Tab Return
    wait_exit
    expect_eq "exit code" 0 "$exit_code"
    wait_starts 1
    expect_eq "game" "-w1024|-h768|-t|-f2" "$(starts)"
    expect_file $'2\r\n0\r\n2\r\n4\r\nMy Quorbel Server\r\n\r\n'

    start_launcher
    main=$(find_window main)
    focus "$main"
    xdotool key --delay 50 Tab Tab Tab Right Down shift+Tab shift+Tab shift+Tab Return
    wait_exit
    expect_eq "exit code" 0 "$exit_code"
    wait_starts 2
    expect_eq "games" "-w1024|-h768|-t|-f2"$'\n'"-w1024|-h768|-f2" "$(starts)"
    expect_file "$DEFAULTS"
}

# Pastes a text into the edit field at x y, in place of its text.
paste_into() { # x y text
    printf '%s' "$3" | timeout 10 xclip -selection clipboard -loops 5
    select_field "$1" "$2"
    xdotool key --clearmodifiers ctrl+v
}

# Waits for the error box while the launcher stays, presses its OK and waits until it is gone.
dismiss_box() {
    local box
    box=$(find_window box)
    still_running
    focus "$box"
    xdotool key Return
    for _ in $(seq 400); do
        xdotool search --onlyvisible --pid "$pid" 2>/dev/null | grep -qx "$box" || break
        sleep 0.05
    done
    focus "$main"
}

# On code page 1252 (Wine's for this locale), characters that it lacks are refused where they come
# in, each time with an error box, and the field keeps its text: a pasted name with Cyrillic and
# Japanese letters, a pasted password with Cyrillic ones. Western letters and the euro sign are
# taken, and reach the server and launcher.ini as 1252's bytes.
case_code_page_1252_refuses_what_it_lacks() {
    start_launcher
    main=$(find_window main)
    focus "$main"
    click "${SERVER_TAB[@]}"
    paste_into "${NAME_EDIT[@]}" 'Сервер 東京 café'
    dismiss_box
    paste_into "${PASSWORD_EDIT[@]}" 'пароль€1'
    dismiss_box
    click "${START_BUTTON[@]}"
    wait_starts 1
    expect_eq "server" "-d|-c4|-nMy Quorbel Server" "$(starts)"
    paste_into "${NAME_EDIT[@]}" 'Café €'
    click "${START_BUTTON[@]}"
    wait_starts 2
    expect_eq "servers" "-d|-c4|-nMy Quorbel Server"$'\n'"-d|-c4|-nCafé €" "$(starts)"
    click "${CLOSE_BUTTON[@]}"
    wait_exit
    expect_eq "exit code" 0 "$exit_code"
    expect_file $'2\r\n1\r\n2\r\n4\r\nCaf\xe9 \x80\r\n\r\n'
}

# A Cyrillic letter typed on a Russian keyboard on code page 1252 reaches the field as itself (not as
# the "?" of an ANSI message), and is refused there with an error box; the name stays as it was.
case_code_page_1252_refuses_a_typed_letter() {
    # Wine reads the keyboard's layout when it starts.
    setxkbmap -layout ru || fail "the keyboard layout could not be set"
    start_launcher
    main=$(find_window main)
    focus "$main"
    click "${SERVER_TAB[@]}"
    click "${NAME_EDIT[@]}"
    xdotool key --clearmodifiers End
    # Wine may drop a key of a layout set just before it started: the letter is pressed again
    # while no box has come (a press that meets the box is refused without one).
    local w boxed=
    for _ in $(seq 10); do
        xdotool key Cyrillic_de
        for _ in $(seq 40); do
            for w in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null || true); do
                [ "$w" != "$main" ] && [ "$(xdotool getwindowname "$w" 2>/dev/null)" = Quorbel ] &&
                    boxed=1
            done
            [ -n "$boxed" ] && break 2
            sleep 0.05
        done
    done
    dismiss_box
    click "${START_BUTTON[@]}"
    wait_starts 1
    expect_eq "server" "-d|-c4|-nMy Quorbel Server" "$(starts)"
    click "${CLOSE_BUTTON[@]}"
    wait_exit
    expect_eq "exit code" 0 "$exit_code"
    expect_file "$DEFAULTS"
}

# On code page 932 (a Japanese system), a Japanese name and password are taken and reach the
# server whole and launcher.ini as 932's bytes; a Western accent, which 932 lacks, is refused.
case_code_page_932_keeps_japanese() {
    start_launcher LC_ALL=ja_JP.UTF-8
    main=$(find_window main)
    focus "$main"
    click "${SERVER_TAB[@]}"
    paste_into "${NAME_EDIT[@]}" 'café'
    dismiss_box
    paste_into "${NAME_EDIT[@]}" '東京 アリーナ'
    paste_into "${PASSWORD_EDIT[@]}" 'パス'
    click "${START_BUTTON[@]}"
    wait_starts 1
    expect_eq "server" "-d|-c4|-n東京 アリーナ|-pパス" "$(starts)"
    click "${CLOSE_BUTTON[@]}"
    wait_exit
    expect_eq "exit code" 0 "$exit_code"
    expect_file $'2\r\n1\r\n2\r\n4\r\n\x93\x8c\x8b\x9e \x83A\x83\x8a\x81[\x83i\r\n\r\n'
}

# Runs the launcher from another folder, with the given arguments after it.
start_launcher_in_folder() {
    mkdir -p "$work/elsewhere"
    (cd "$work/elsewhere" && exec wine "$game/quorbel-launcher.exe" "$@") >"$work/stdout" \
        2>"$work/stderr" &
    pid=$!
}

# The game folder as the argument, as a shortcut passes it, from another folder and with the
# launcher lying elsewhere: launcher.ini is read and saved there and the game starts there.
case_folder_argument() {
    local folder="$work/My Games/Quorbel ü"
    mkdir -p "$work/My Games" "$work/tools"
    mv "$game" "$folder"
    game=$folder
    records=$game/bin/starts
    mv "$game/quorbel-launcher.exe" "$work/tools/"
    printf '5\r\n0\r\n2\r\n4\r\nMy Quorbel Server\r\n\r\n' >"$game/launcher.ini"
    local windows_folder
    windows_folder=$(timeout 60 winepath -w "$game" 2>/dev/null)
    mkdir -p "$work/elsewhere"
    (cd "$work/elsewhere" && exec wine "$work/tools/quorbel-launcher.exe" "$windows_folder") \
        >"$work/stdout" 2>"$work/stderr" &
    pid=$!
    enter_starts_game "-w1280|-h720|-t|-f2" $'5\r\n0\r\n2\r\n4\r\nMy Quorbel Server\r\n\r\n'
    local f
    for f in "$records"/*.start; do
        expect_eq "the game's current folder" "$windows_folder" "$(tr '\0' '\n' <"$f" | sed -n 3p)"
    done
    expect_eq "files where it was started" "" "$(ls -A "$work/elsewhere")"
}

# A missing game folder: a box captioned "Quorbel", no launcher window, a nonzero exit code and
# nothing written.
case_missing_folder() {
    start_launcher_in_folder 'C:\No Such Games\Quorbel'
    local box
    box=$(find_window box)
    expect_eq "main window" "" "$(visible_main_windows)"
    focus "$box"
    xdotool key Return
    wait_exit
    expect_eq "exit code" 2 "$exit_code"
    [ ! -e "$game/launcher.ini" ] || fail "launcher.ini was written"
    expect_eq "files where it was started" "" "$(ls -A "$work/elsewhere")"
}

# --help answers in a box captioned "Quorbel" with the exit code 0, an unknown option with 2; no
# launcher window shows.
case_help_and_unknown_option() {
    local option expected
    for option in --help --bogus; do
        start_launcher_in_folder "$option"
        local box
        box=$(find_window box)
        expect_eq "main window after $option" "" "$(visible_main_windows)"
        focus "$box"
        xdotool key Return
        wait_exit
        expected=0
        [ "$option" = --help ] || expected=2
        expect_eq "exit code of $option" "$expected" "$exit_code"
    done
    [ ! -e "$game/launcher.ini" ] || fail "launcher.ini was written"
}

"case_$name"
echo "PASS ($name) after ${SECONDS}s"
