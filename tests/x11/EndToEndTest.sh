#!/usr/bin/env bash
# End-to-end runs of the real launcher program as a player meets it, worked with xdotool key
# presses and clicks. Each case runs alone: in a private session of its own (its own home, session
# bus and keyring, scripts/private-session.sh), on a 1024 by 768 Xvfb of its own and in a temporary
# game folder whose stand-in bin/quorbel.exe records every start. So the cases can run side by
# side, and each is a test of its own in ctest (EndToEnd.<case>).
#
#   EndToEndTest.sh LAUNCHER CASE        runs one case, for instance typical_run
#   EndToEndTest.sh LAUNCHER             runs every case, one after the other
#   EndToEndTest.sh --unlisted CASE...   names the cases missing from the given list
#   KEEP_WORK=1 ...                      keeps the case's game folder for a look
#
# A case is a function case_<name> below. To add one, write the function and add <name> to the
# list of end-to-end cases in tests/CMakeLists.txt (the test EndToEnd.cases_listed fails while a
# case is missing there).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
scripts=$here/../../scripts
self=$here/$(basename "$0")

# Window coordinates of the controls that the cases work.
readonly START_BUTTON=(177 136)  # "Start the game", and "Start the server" on the other page
readonly CLOSE_BUTTON=(91 136)
readonly SERVER_TAB=(140 18)
readonly NAME_EDIT=(144 49)
readonly PASSWORD_EDIT=(144 76)
readonly PLAYERS_EDIT=(144 103)
readonly WINDOWED_RADIO=(40 107)

readonly DEFAULTS=$'2\r\n1\r\n2\r\n4\r\nMy Quorbel Server\r\n\r\n'

# How long any one wait of a case may take: generous, for a loaded machine.
readonly LIMIT=30

fail() {
    echo "FAIL ($name): $*" >&2
    if [ -n "$pid" ]; then
        if kill -0 "$pid" 2>/dev/null; then echo "the launcher runs" >&2; else echo "the launcher has ended" >&2; fi
    fi
    if [ -s "${work:-}/stderr" ]; then
        echo "the launcher said:" >&2
        cat "$work/stderr" >&2
    fi
    exit 1
}

pid=
work=
helpers=() # the ids of the processes that a case starts beside the launcher
mounted=   # a mount that the case made
cleanup() {
    if [ -n "$pid" ]; then kill -9 "$pid" 2>/dev/null || true; fi
    local helper
    for helper in "${helpers[@]}"; do
        kill "$helper" 2>/dev/null || true
        wait "$helper" 2>/dev/null || true
    done
    if [ -n "$mounted" ]; then umount -l "$mounted" 2>/dev/null || true; fi
    if [ -n "$work" ] && [ -z "${KEEP_WORK:-}" ]; then rm -rf "$work"; fi
}

# xdotool, which some commands make wait for the X server (--sync), given up after the limit.
xdo() { timeout "$LIMIT" xdotool "$@"; }

# Runs a command until it succeeds; the case fails with the message after the limit.
wait_for() { # message command...
    local message=$1 deadline=$((SECONDS + LIMIT))
    shift
    until "$@"; do
        [ "$SECONDS" -lt "$deadline" ] || fail "$message"
        sleep 0.05
    done
}

# The keyring entry of the server password.
readonly KEYRING_SERVICE="Quorbel Launcher"
readonly KEYRING_KEY="server password"
keyring_password() { secret-tool lookup service "$KEYRING_SERVICE" key "$KEYRING_KEY" 2>/dev/null || true; }
keep_password() {
    printf '%s' "$1" | secret-tool store --label="Quorbel Launcher server password" \
        xdg:schema org.quorbel.Launcher.ServerPassword service "$KEYRING_SERVICE" key "$KEYRING_KEY"
}

make_game() {
    mkdir -p "$game/bin" "$work/starts"
    cat >"$game/bin/quorbel.exe" <<SCRIPT
#!/bin/sh
out='$work/starts'/\$(date +%s%N)
printf '%s\n' "\$@" >"\$out.tmp" && mv "\$out.tmp" "\$out.args"
SCRIPT
    chmod +x "$game/bin/quorbel.exe"
}

# Runs the launcher in the game folder.
start_launcher() {
    (cd "$game" && exec "$launcher") >"$work/stdout" 2>"$work/stderr" &
    pid=$!
}

# A player who is not root: the user 65534, with a home, XDG folders and a session bus of its own,
# on which no keyring runs (so no keyring box can appear). The tests run as root, which passes
# every permission check; the player meets the game folder as an installed game: root's, 0755.
# The case's Xvfb runs without an authorization file, so the player's programs may use it too.
readonly PLAYER=65534
player=
setup_player() {
    player=$work/player
    chmod 755 "$work"
    mkdir -p "$player"/{home,config,cache,data,state,runtime}
    chmod 700 "$player/runtime"
    chown -R "$PLAYER:$PLAYER" "$player" "$work/starts"
    copy=$player/config/quorbel-launcher$(realpath "$game")/launcher.ini
    cat >"$player/bus.conf" <<CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:tmpdir=$player/runtime</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
CONF
    player_command dbus-daemon --config-file="$player/bus.conf" --nofork --print-address=3
    "${command[@]}" 3>"$work/player-bus" &
    helpers+=($!)
    wait_for "the player's session bus did not start" grep -q . "$work/player-bus"
}

# Sets `command` to run the given command as the player, in the player's folders and bus.
player_command() {
    command=(env HOME="$player/home" XDG_CONFIG_HOME="$player/config"
        XDG_CACHE_HOME="$player/cache" XDG_DATA_HOME="$player/data" XDG_STATE_HOME="$player/state"
        XDG_RUNTIME_DIR="$player/runtime"
        DBUS_SESSION_BUS_ADDRESS="$(head -n1 "$work/player-bus" 2>/dev/null || true)"
        setpriv --reuid="$PLAYER" --regid="$PLAYER" --clear-groups "$@")
}

# Runs the launcher as the player in the game folder.
start_launcher_as_player() {
    player_command "$launcher"
    (cd "$game" && exec "${command[@]}") >"$work/stdout" 2>"$work/stderr" &
    pid=$!
}

expect_bytes() { # what expected-bytes file
    [ -f "$3" ] || fail "$1 is missing"
    expect_eq "$1" "$(printf '%s' "$2" | od -An -c | tr -s ' \n' ' ')" "$(file_bytes "$3")"
}

# No error box shows.
no_box() { [ -z "$(windows_of_kind box || true)" ] || fail "an error box appeared"; }

# Whether every program that the launcher started has ended. The launcher returns from a start
# only once the program has taken over its process, which works in the game folder until it ends;
# so once the launcher has ended and this holds, every start it made is recorded.
started_programs_ended() {
    [ -z "$(find /proc -mindepth 2 -maxdepth 2 -path '/proc/[0-9]*/cwd' -lname "$(realpath "$game")" \
        -print -quit 2>/dev/null)" ]
}

# The clipboard's text; empty while no program holds it.
clipboard() { timeout "$LIMIT" xclip -o -selection clipboard 2>/dev/null || true; }

# Puts a text on the clipboard, held by xclip as a program of the desktop would.
set_clipboard() {
    printf '%s' "$1" >"$work/clipboard"
    xclip -selection clipboard -quiet <"$work/clipboard" >/dev/null 2>&1 &
    helpers+=($!)
    wait_for "the clipboard did not take the text" clipboard_is "$1"
}
clipboard_is() { [ "$(clipboard)" = "$1" ]; }

# A session bus of the case's own, for the launcher alone, on which no keyring runs and none can be
# started: a desktop without any keyring.
start_bus_without_keyring() {
    cat >"$work/bus.conf" <<CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:tmpdir=$work</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
CONF
    dbus-daemon --config-file="$work/bus.conf" --nofork --print-address=3 3>"$work/bus" &
    helpers+=($!)
    wait_for "the session bus did not start" grep -q . "$work/bus"
    DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$work/bus")
    export DBUS_SESSION_BUS_ADDRESS
}

# Prints the ids of the launcher's visible windows of the given size class: "main" for the
# 240 by 165 window, "box" for any other; fails when there is none.
windows_of_kind() {
    local kind=$1 w geometry found=1
    for w in $(xdo search --onlyvisible --pid "$pid" 2>/dev/null || true); do
        geometry=$(xdo getwindowgeometry "$w" 2>/dev/null | awk '/Geometry/ {print $2}')
        if { [ "$kind" = main ] && [ "$geometry" = 240x165 ]; } ||
            { [ "$kind" = box ] && [ -n "$geometry" ] && [ "$geometry" != 240x165 ]; }; then
            echo "$w"
            found=0
        fi
    done
    return "$found"
}

# Prints the id of the launcher's visible window of the given size class, once there is one.
find_window() {
    local kind=$1 deadline=$((SECONDS + LIMIT)) found
    until found=$(windows_of_kind "$kind"); do
        [ "$SECONDS" -lt "$deadline" ] || fail "no $kind window appeared"
        sleep 0.05
    done
    head -n1 <<<"$found"
}

# The ids of the launcher's visible 240 by 165 windows, if any.
visible_main_windows() { windows_of_kind main || true; }

# Waits for the launcher's error box, checks its caption and answers it with Enter.
answer_box() {
    local box
    box=$(find_window box)
    expect_eq "box caption" "Quorbel" "$(xdo getwindowname "$box")"
    focus "$box"
    xdo key Return
}

# The X server takes the move and the click in order, so the click lands where the pointer went;
# no --sync, which waits for seconds when the pointer is there already.
click() {
    xdo mousemove --window "$main" "$1" "$2" click 1
}

type_into() { # x y text: replaces the text of an edit field
    click "$1" "$2"
    xdo key --clearmodifiers ctrl+a
    xdo type --delay 5 -- "$3"
}

# Keyboard focus to a window, as a window manager gives it to the window that opens.
focus() { xdo windowfocus --sync "$1"; }

launcher_ended() { ! kill -0 "$pid" 2>/dev/null; }

# Waits until the launcher has ended and sets exit_code to its exit code.
wait_exit() {
    wait_for "the launcher did not end" launcher_ended
    exit_code=0
    wait "$pid" || exit_code=$?
    pid=
}

# The launcher has not ended by itself. The cases then work it further and see the effect in
# launcher.ini, which shows that it stayed open rather than ending a moment later.
still_running() {
    kill -0 "$pid" 2>/dev/null || fail "the launcher ended"
}

# The recorded starts, each as its arguments on one line joined by "|".
starts() {
    local f
    for f in "$work"/starts/*.args; do
        [ -e "$f" ] && paste -sd'|' "$f"
    done
    return 0
}

has_starts() { [ "$(starts | wc -l)" -ge "$1" ]; }

wait_starts() {
    local deadline=$((SECONDS + LIMIT))
    until has_starts "$1"; do
        [ "$SECONDS" -lt "$deadline" ] || fail "expected $1 starts, got: $(starts)"
        sleep 0.05
    done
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
# these bytes, and the launcher ends.
enter_starts_game() { # arguments, file bytes
    main=$(find_window main)
    focus "$main"
    xdo key Return
    wait_exit
    expect_eq "exit code" 0 "$exit_code"
    wait_starts 1
    expect_eq "game arguments" "$1" "$(starts)"
    expect_file "$2"
}

case_enter_starts_game() {
    start_launcher
    enter_starts_game "-w1024|-h768|-f2" "$DEFAULTS"
    expect_eq "keyring" "" "$(keyring_password)"
}

case_typical_run() {
    local typical=$'5\r\n0\r\n2\r\n4\r\nMy Quorbel Server\r\n\r\n'
    printf '%s' "$typical" >"$game/launcher.ini"
    keep_password "kept pw"
    start_launcher
    enter_starts_game "-w1280|-h720|-t|-f2" "$typical"
    expect_eq "keyring" "kept pw" "$(keyring_password)"
}

case_servers_then_close() {
    printf '%s' "$DEFAULTS" >"$game/launcher.ini"
    touch -d '2001-01-01' "$game/launcher.ini"
    start_launcher
    main=$(find_window main)
    focus "$main"
    click "${SERVER_TAB[@]}"
    type_into "${NAME_EDIT[@]}" "Friday Arena; rm -rf ~"
    type_into "${PASSWORD_EDIT[@]}" 's3cret $(pw)'
    type_into "${PLAYERS_EDIT[@]}" "16"
    click "${START_BUTTON[@]}"
    wait_starts 1
    click "${START_BUTTON[@]}"
    wait_starts 2
    local server='-d|-c16|-nFriday Arena; rm -rf ~|-ps3cret $(pw)'
    expect_eq "servers" "$server"$'\n'"$server" "$(starts)"
    still_running
    expect_file "$DEFAULTS"
    expect_eq "launcher.ini untouched" 2001 "$(date -r "$game/launcher.ini" +%Y)"
    type_into "${PLAYERS_EDIT[@]}" "12"
    click "${CLOSE_BUTTON[@]}"
    wait_exit
    expect_eq "exit code" 0 "$exit_code"
    expect_file $'2\r\n1\r\n2\r\n12\r\nFriday Arena; rm -rf ~\r\n\r\n'
    expect_eq "keyring" 's3cret $(pw)' "$(keyring_password)"
}

case_read_only_file() {
    printf '%s' "$DEFAULTS" >"$game/launcher.ini"
    chmod 444 "$game/launcher.ini"
    keep_password "kept pw"
    start_launcher
    main=$(find_window main)
    focus "$main"
    click "${WINDOWED_RADIO[@]}"
    click "${CLOSE_BUTTON[@]}"
    local box
    box=$(find_window box)
    expect_eq "box caption" "Quorbel" "$(xdo getwindowname "$box")"
    still_running
    expect_file "$DEFAULTS"
    expect_eq "keyring after the failed save" "kept pw" "$(keyring_password)"
    focus "$box"
    xdo key Return
    chmod 644 "$game/launcher.ini"
    focus "$main"
    click "${CLOSE_BUTTON[@]}"
    wait_exit
    expect_eq "exit code" 0 "$exit_code"
    expect_file $'2\r\n0\r\n2\r\n4\r\nMy Quorbel Server\r\n\r\n'
}

# The lines before the bad number take effect; the kept password, which this run never read, stays.
case_bad_number_before_window() {
    printf '3\r\nword\r\n0\r\n9\r\nName\r\n\r\n' >"$game/launcher.ini"
    keep_password "kept pw"
    start_launcher
    local box
    box=$(find_window box)
    expect_eq "box caption" "Quorbel" "$(xdo getwindowname "$box")"
    expect_eq "main window shown before OK" "" "$(visible_main_windows)"
    focus "$box"
    xdo key Return
    enter_starts_game "-w1152|-h864|-f2" $'3\r\n1\r\n2\r\n4\r\nMy Quorbel Server\r\n\r\n'
    expect_eq "keyring" "kept pw" "$(keyring_password)"
}

# Without launcher.ini the kept password, which is the user's, shows all the same, and the close
# keeps it.
case_kept_password_without_file() {
    keep_password "kept pw"
    start_launcher
    main=$(find_window main)
    focus "$main"
    click "${SERVER_TAB[@]}"
    click "${START_BUTTON[@]}"
    wait_starts 1
    expect_eq "server" "-d|-c4|-nMy Quorbel Server|-pkept pw" "$(starts)"
    click "${CLOSE_BUTTON[@]}"
    wait_exit
    expect_eq "exit code" 0 "$exit_code"
    expect_file "$DEFAULTS"
    expect_eq "keyring" "kept pw" "$(keyring_password)"
}

# Without any keyring a password written by hand on the sixth line stays there: the close says so
# and ends the launcher.
case_no_keyring_keeps_sixth_line() {
    printf '2\r\n1\r\n2\r\n4\r\nMy Quorbel Server\r\nhand pw\r\n' >"$game/launcher.ini"
    start_bus_without_keyring
    start_launcher
    main=$(find_window main)
    focus "$main"
    click "${WINDOWED_RADIO[@]}"
    click "${CLOSE_BUTTON[@]}"
    answer_box
    wait_exit
    expect_eq "exit code" 0 "$exit_code"
    expect_file $'2\r\n0\r\n2\r\n4\r\nMy Quorbel Server\r\nhand pw\r\n'
}

# A launcher.ini that is no regular file is never opened: loading and saving fail at once with a
# box, and the window stays. Once the name is free, the close writes the file.
not_a_regular_file() {
    local kind
    kind=$(stat -c %F "$game/launcher.ini")
    start_launcher
    answer_box
    main=$(find_window main)
    focus "$main"
    click "${CLOSE_BUTTON[@]}"
    answer_box
    still_running
    expect_eq "main window after the failed save" "$main" "$(visible_main_windows)"
    expect_eq "launcher.ini after the failed save" "$kind" "$(stat -c %F "$game/launcher.ini")"
    rm "$game/launcher.ini"
    focus "$main"
    click "${CLOSE_BUTTON[@]}"
    wait_exit
    expect_eq "exit code" 0 "$exit_code"
    expect_file "$DEFAULTS"
}
# A FIFO that this script holds open for writing and never writes to: a reader would wait forever.
case_fifo_settings_file() {
    mkfifo "$game/launcher.ini"
    local writer
    exec {writer}<>"$game/launcher.ini"
    not_a_regular_file
    exec {writer}>&-
}

# A symbolic link to a device that never ends: /dev/zero, or, where the case may make device files,
# a twin of it in the case's folder, so that a launcher that wrongly replaced the file behind the
# link could not replace the system's /dev/zero.
case_device_settings_file() {
    local zero=$work/zero
    mknod "$zero" c 1 5 2>/dev/null || zero=/dev/zero
    ln -s "$zero" "$game/launcher.ini"
    not_a_regular_file
    [ -c "$zero" ] || fail "$zero is no device any more"
}

# Enter pressed four times as fast as keys go starts the game once: after the close, the presses
# still on their way run nothing.
case_quick_enters_start_once() {
    keep_password "kept pw"
    start_launcher
    main=$(find_window main)
    focus "$main"
    xdo key --delay 0 Return Return Return Return
    wait_exit
    expect_eq "exit code" 0 "$exit_code"
    wait_for "a started game still runs" started_programs_ended
    expect_eq "game starts" "-w1024|-h768|-f2" "$(starts)"
    expect_file "$DEFAULTS"
    expect_eq "keyring" "kept pw" "$(keyring_password)"
}

# A text pasted with a line break into the players field is kept up to the break, on the server's
# command line and in launcher.ini.
case_pasted_line_break() {
    set_clipboard $'8\nEvil'
    start_launcher
    main=$(find_window main)
    focus "$main"
    click "${SERVER_TAB[@]}"
    click "${PLAYERS_EDIT[@]}"
    xdo key --clearmodifiers ctrl+a ctrl+v
    click "${START_BUTTON[@]}"
    wait_starts 1
    expect_eq "server" "-d|-c8|-nMy Quorbel Server" "$(starts)"
    click "${CLOSE_BUTTON[@]}"
    wait_exit
    expect_eq "exit code" 0 "$exit_code"
    expect_file $'2\r\n1\r\n2\r\n8\r\nMy Quorbel Server\r\n\r\n'
}

case_missing_program() {
    rm "$game/bin/quorbel.exe"
    start_launcher
    main=$(find_window main)
    focus "$main"
    xdo key Return
    local box
    box=$(find_window box)
    expect_eq "box caption" "Quorbel" "$(xdo getwindowname "$box")"
    still_running
    [ ! -e "$game/launcher.ini" ] || fail "launcher.ini was written"
    focus "$box"
    xdo key Return
    focus "$main"
    click "${WINDOWED_RADIO[@]}"
    click "${CLOSE_BUTTON[@]}"
    wait_exit
    expect_eq "exit code" 0 "$exit_code"
    expect_file $'2\r\n0\r\n2\r\n4\r\nMy Quorbel Server\r\n\r\n'
}

# The end of the desktop session ends the launcher at once, with nothing saved.
session_end_saves_nothing() { # how the session ends: a signal's name, or "display"
    start_launcher
    main=$(find_window main)
    focus "$main"
    click "${WINDOWED_RADIO[@]}"
    if [ "$1" = display ]; then
        kill "$(pgrep -P "$PPID" Xvfb)"
    else
        kill -"$1" "$pid"
    fi
    wait_exit
    [ "$exit_code" -ne 0 ] || fail "a session's end reported success"
    [ ! -e "$game/launcher.ini" ] || fail "launcher.ini was written"
    expect_eq "starts" "" "$(starts)"
}
case_sigterm_saves_nothing() { session_end_saves_nothing TERM; }
case_sighup_saves_nothing() { session_end_saves_nothing HUP; }
case_lost_display_saves_nothing() { session_end_saves_nothing display; }

case_window_manager_close_saves() {
    start_launcher
    main=$(find_window main)
    focus "$main"
    click "${WINDOWED_RADIO[@]}"
    "$here/close-window.py" "$main"
    wait_exit
    expect_eq "exit code" 0 "$exit_code"
    expect_file $'2\r\n0\r\n2\r\n4\r\nMy Quorbel Server\r\n\r\n'
}

# Without a display the launcher says why in its own words and ends with 1.
case_no_display() {
    local status=0 reason
    reason=$(cd "$game" && env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb \
        "$launcher" 2>&1 >/dev/null) || status=$?
    expect_eq "exit code" 1 "$status"
    grep -qx 'Quorbel: Cannot open a display: DISPLAY is not set.' <<<"$reason" ||
        fail "it did not say why: $reason"
    ! grep -q 'Reinstalling' <<<"$reason" || fail "it sends the player to reinstall: $reason"
}

# A server name that would move the password into the public name starts nothing: the box says
# so and the launcher stays. A name whose quotes pair up starts as it always did.
case_server_switches_refused() {
    start_launcher
    main=$(find_window main)
    focus "$main"
    click "${SERVER_TAB[@]}"
    type_into "${NAME_EDIT[@]}" 'Lan Party\'
    type_into "${PASSWORD_EDIT[@]}" 'secret'
    click "${START_BUTTON[@]}"
    answer_box
    still_running
    focus "$main"
    type_into "${PLAYERS_EDIT[@]}" '4 -w9999'
    type_into "${NAME_EDIT[@]}" 'My "Big" Server'
    click "${START_BUTTON[@]}"
    answer_box
    focus "$main"
    type_into "${PLAYERS_EDIT[@]}" '8'
    click "${START_BUTTON[@]}"
    wait_starts 1
    click "${CLOSE_BUTTON[@]}"
    wait_exit
    expect_eq "exit code" 0 "$exit_code"
    wait_for "a started server still runs" started_programs_ended
    expect_eq "servers" '-d|-c8|-nMy Big Server|-psecret' "$(starts)"
    expect_file $'2\r\n1\r\n2\r\n8\r\nMy "Big" Server\r\n\r\n'
    ! grep -q secret "$work/stdout" "$work/stderr" || fail "the password reached the terminal"
}

# A password written by hand behind a number line that stops the load is never read, so the close
# keeps it on the sixth line and the kept password stays; the next run, with the line mended,
# shows it and moves it to the keyring.
case_unread_sixth_line_survives() {
    printf '1\r\n0\r\nabc\r\n8\r\nHand Server\r\nhandpw\r\n' >"$game/launcher.ini"
    keep_password "kept pw"
    start_launcher
    answer_box
    main=$(find_window main)
    focus "$main"
    click "${CLOSE_BUTTON[@]}"
    wait_exit
    expect_eq "exit code" 0 "$exit_code"
    expect_file $'1\r\n0\r\n2\r\n4\r\nMy Quorbel Server\r\nhandpw\r\n'
    expect_eq "keyring" "kept pw" "$(keyring_password)"

    start_launcher
    main=$(find_window main)
    focus "$main"
    click "${SERVER_TAB[@]}"
    click "${START_BUTTON[@]}"
    wait_starts 1
    expect_eq "server" "-d|-c4|-nMy Quorbel Server|-phandpw" "$(starts)"
    click "${CLOSE_BUTTON[@]}"
    wait_exit
    expect_eq "exit code" 0 "$exit_code"
    expect_file $'1\r\n0\r\n2\r\n4\r\nMy Quorbel Server\r\n\r\n'
    expect_eq "keyring" "handpw" "$(keyring_password)"
}

# A launcher.ini that an editor saved with a UTF-8 byte-order mark loads; the close writes it
# without the mark.
case_byte_order_mark_file() {
    printf '\xef\xbb\xbf5\r\n0\r\n2\r\n8\r\nArena\r\n\r\n' >"$game/launcher.ini"
    start_launcher
    enter_starts_game "-w1280|-h720|-t|-f2" $'5\r\n0\r\n2\r\n8\r\nArena\r\n\r\n'
}

# --- A player who may not write the game folder --------------------------------------------------

# A game folder of root's without launcher.ini: the close saves the player's copy in private
# folders; the next run reads it, and "Start the game" starts once and ends.
case_player_copy_without_file() {
    setup_player
    start_launcher_as_player
    main=$(find_window main)
    no_box
    focus "$main"
    click "${WINDOWED_RADIO[@]}"
    click "${CLOSE_BUTTON[@]}"
    wait_exit
    expect_eq "exit code" 0 "$exit_code"
    [ ! -e "$game/launcher.ini" ] || fail "launcher.ini was written in root's folder"
    local windowed=$'2\r\n0\r\n2\r\n4\r\nMy Quorbel Server\r\n\r\n' folder
    expect_bytes "the player's copy" "$windowed" "$copy"
    folder=$(dirname "$copy")
    until [ "$folder" = "$player/config" ]; do
        expect_eq "$folder" "700 $PLAYER" "$(stat -c '%a %u' "$folder")"
        folder=$(dirname "$folder")
    done

    start_launcher_as_player
    main=$(find_window main)
    no_box
    focus "$main"
    xdo key Return
    wait_exit
    expect_eq "exit code" 0 "$exit_code"
    wait_starts 1
    wait_for "the game did not end" started_programs_ended
    expect_eq "game arguments" "-w1024|-h768|-t|-f2" "$(starts)"
    expect_bytes "the player's copy" "$windowed" "$copy"
    [ ! -e "$game/launcher.ini" ] || fail "launcher.ini was written in root's folder"
}

# The launcher.ini that the game shipped in root's folder is read; "Start the game" starts once,
# saves the player's copy and ends; the shipped file is left as it was.
case_player_copy_of_shipped_file() {
    local shipped=$'5\r\n0\r\n2\r\n4\r\nShipped Server\r\n\r\n'
    printf '%s' "$shipped" >"$game/launcher.ini"
    touch -d '2001-01-01' "$game/launcher.ini"
    setup_player
    start_launcher_as_player
    main=$(find_window main)
    no_box
    focus "$main"
    click "${START_BUTTON[@]}"
    wait_exit
    expect_eq "exit code" 0 "$exit_code"
    wait_starts 1
    wait_for "the game did not end" started_programs_ended
    expect_eq "game arguments" "-w1280|-h720|-t|-f2" "$(starts)"
    expect_file "$shipped"
    expect_eq "shipped file's year and owner" "2001 0" \
        "$(date -r "$game/launcher.ini" +%Y) $(stat -c '%u' "$game/launcher.ini")"
    expect_bytes "the player's copy" "$shipped" "$copy"
}

# A read-only mount of the game folder refuses even root, which is the player here: the settings
# go to the copy in the session's config folder.
case_read_only_mount() {
    local shipped=$'5\r\n0\r\n2\r\n4\r\nShipped Server\r\n\r\n' reason
    printf '%s' "$shipped" >"$game/launcher.ini"
    if ! reason=$(mount --bind "$game" "$game" 2>&1); then
        echo "SKIP: this system lets no bind mount be made here: $reason"
        return 0
    fi
    mounted=$game
    if ! reason=$(mount -o remount,ro,bind "$game" 2>&1); then
        echo "SKIP: this system lets no read-only mount be made here: $reason"
        return 0
    fi
    copy=$XDG_CONFIG_HOME/quorbel-launcher$(realpath "$game")/launcher.ini
    start_launcher
    main=$(find_window main)
    focus "$main"
    click "${WINDOWED_RADIO[@]}"
    click "${CLOSE_BUTTON[@]}"
    wait_exit
    expect_eq "exit code" 0 "$exit_code"
    expect_file "$shipped"
    expect_bytes "the copy" $'5\r\n0\r\n2\r\n4\r\nShipped Server\r\n\r\n' "$copy"
}

# The player's own launcher.ini without write permission stays the player's to mend: the box, the
# window stays, no copy; once writable again, the next close saves it.
case_player_own_read_only_file() {
    printf '%s' "$DEFAULTS" >"$game/launcher.ini"
    setup_player
    chown "$PLAYER:$PLAYER" "$game/launcher.ini"
    chmod 444 "$game/launcher.ini"
    start_launcher_as_player
    main=$(find_window main)
    no_box
    focus "$main"
    click "${WINDOWED_RADIO[@]}"
    click "${CLOSE_BUTTON[@]}"
    answer_box
    still_running
    expect_file "$DEFAULTS"
    [ ! -e "$player/config/quorbel-launcher" ] || fail "a copy was made"
    chmod 644 "$game/launcher.ini"
    focus "$main"
    click "${CLOSE_BUTTON[@]}"
    wait_exit
    expect_eq "exit code" 0 "$exit_code"
    expect_file $'2\r\n0\r\n2\r\n4\r\nMy Quorbel Server\r\n\r\n'
    [ ! -e "$player/config/quorbel-launcher" ] || fail "a copy was made"
}

# The game folder removed while the launcher is open: the first close shows the error and the
# window stays; the second one shows it again, with the settings not saved, and ends.
case_game_folder_deleted() {
    setup_player
    start_launcher_as_player
    main=$(find_window main)
    no_box
    rm -rf "$game"
    focus "$main"
    click "${CLOSE_BUTTON[@]}"
    answer_box
    still_running
    focus "$main"
    click "${CLOSE_BUTTON[@]}"
    answer_box
    wait_exit
    expect_eq "exit code" 0 "$exit_code"
    [ ! -e "$player/config/quorbel-launcher" ] || fail "a copy was made"
}

# Runs the launcher from the current folder with the given arguments.
start_launcher_with() {
    "$launcher" "$@" >"$work/stdout" 2>"$work/stderr" &
    pid=$!
}

# Started from another folder with the game folder as its argument, the launcher works there: it
# reads and saves launcher.ini there and starts the game there, with PWD naming it.
case_folder_argument() {
    mkdir "$work/My Games" "$work/elsewhere"
    mv "$game" "$work/My Games/Quorbel 1"
    game="$work/My Games/Quorbel 1"
    cat >>"$game/bin/quorbel.exe" <<SCRIPT
pwd -P >'$work/game-folder'
tr '\0' '\n' </proc/\$\$/environ | sed -n 's/^PWD=//p' >'$work/game-pwd'
SCRIPT
    local typical=$'5\r\n0\r\n2\r\n4\r\nMy Quorbel Server\r\n\r\n'
    printf '%s' "$typical" >"$game/launcher.ini"
    cd "$work/elsewhere"
    start_launcher_with "$game"
    main=$(find_window main)
    focus "$main"
    click "${SERVER_TAB[@]}"
    type_into "${PLAYERS_EDIT[@]}" "7"
    click "${CLOSE_BUTTON[@]}"
    wait_exit
    expect_eq "exit code" 0 "$exit_code"
    expect_file $'5\r\n0\r\n2\r\n7\r\nMy Quorbel Server\r\n\r\n'
    expect_eq "files where it was started" "" "$(ls -A "$work/elsewhere")"

    # The next run from the same other folder reads what it saved and starts the game there.
    start_launcher_with "$game"
    enter_starts_game "-w1280|-h720|-t|-f2" $'5\r\n0\r\n2\r\n7\r\nMy Quorbel Server\r\n\r\n'
    expect_eq "the game's folder" "$(realpath "$game")" "$(cat "$work/game-folder")"
    expect_eq "the game's PWD" "$(realpath "$game")" "$(cat "$work/game-pwd")"
    expect_eq "files where it was started" "" "$(ls -A "$work/elsewhere")"
}

# A game folder that is missing ends the launcher with 2 and a message that names it: on the
# terminal it was started from; from the desktop (no terminal) in an error box as well; without a
# display on standard error alone. No launcher window shows and nothing is written.
case_missing_folder() {
    local missing="$work/No Such Games/Quorbel" status=0 said
    local expected="Quorbel: Cannot open the game folder \"$missing\": No such file or directory"
    cd "$work"
    said=$(timeout "$LIMIT" script -qec "$(printf '%q ' "$launcher" "$missing")" /dev/null) ||
        status=$?
    expect_eq "exit code from a terminal" 2 "$status"
    expect_eq "message on the terminal" "$expected" "$(tr -d '\r' <<<"$said")"

    status=0
    said=$(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$launcher" "$missing" 2>&1 \
        >/dev/null) || status=$?
    expect_eq "exit code without a display" 2 "$status"
    expect_eq "message without a display" "$expected" "$said"

    start_launcher_with "$missing"
    answer_box
    wait_exit
    expect_eq "exit code from the desktop" 2 "$exit_code"
    expect_eq "message from the desktop" "$expected" "$(cat "$work/stderr")"
    expect_eq "files written" "" "$(find "$work" -name launcher.ini)"
}

# --help and --version answer on standard output with 0 where no display is named and Qt could
# start on none.
case_help_and_version_without_display() {
    local status=0 out version
    version=$(sed -n 's/^project(QuorbelLauncher VERSION \([0-9.]*\).*/\1/p' "$here/../../CMakeLists.txt")
    for option in --help --version; do
        status=0
        out=$(cd "$game" && env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb \
            "$launcher" "$option" 2>"$work/stderr") || status=$?
        expect_eq "exit code of $option" 0 "$status"
        expect_eq "standard error of $option" "" "$(cat "$work/stderr")"
        if [ "$option" = --help ]; then
            expect_eq "usage" "Usage: quorbel-launcher [GAME-FOLDER]" "$(head -n1 <<<"$out")"
            grep -q -- '--version' <<<"$out" || fail "the usage does not name --version: $out"
        else
            expect_eq "version" "quorbel-launcher $version" "$out"
        fi
    done
    [ ! -e "$game/launcher.ini" ] || fail "launcher.ini was written"
}

# An unknown option ends the launcher with 2 and the usage on standard error, and shows no window.
case_unknown_option() {
    start_launcher_with --bogus "$game"
    wait_exit
    expect_eq "exit code" 2 "$exit_code"
    expect_eq "first line" "Quorbel: unknown option --bogus" "$(head -n1 "$work/stderr")"
    expect_eq "usage" "Usage: quorbel-launcher [GAME-FOLDER]" "$(sed -n 2p "$work/stderr")"
    expect_eq "standard output" "" "$(cat "$work/stdout")"
    [ ! -e "$game/launcher.ini" ] || fail "launcher.ini was written"
}

cases() { declare -F | sed -n 's/^declare -f case_//p'; }

if [ "${1:-}" = --unlisted ]; then
    shift
    unlisted=$(cases | grep -vxF -f <(printf '%s\n' "$@") || true)
    [ -z "$unlisted" ] || { echo "cases missing from the list:" $unlisted; exit 1; }
    exit 0
fi

launcher=$(realpath "$1")
name=${2:-}
if [ -z "$name" ]; then
    failures=0
    for name in $(cases); do
        "$self" "$launcher" "$name" || failures=$((failures + 1))
    done
    echo "end-to-end cases failed: $failures"
    exit "$failures"
fi
declare -F "case_$name" >/dev/null || { echo "no such case: $name" >&2; exit 2; }

# A private session and a display of the case's own, unless this is the run inside them.
if [ "${END_TO_END_CASE:-}" != "$name" ]; then
    exec env END_TO_END_CASE="$name" "$scripts/private-session.sh" \
        "$scripts/with-xvfb.sh" --no-glx 1024x768 "$self" "$launcher" "$name"
fi

work=$(mktemp -d)
game=$work/game
trap cleanup EXIT
make_game
"case_$name"
echo "PASS ($name)"
