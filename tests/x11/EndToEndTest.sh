#!/usr/bin/env bash
# End-to-end runs of the real Linux launcher program as a player meets it, worked with xdotool key
# presses and clicks, in a game folder whose stand-in bin/quorbel.exe records every start. Each
# case is a test of its own in ctest (EndToEnd.<case>); tests/e2e/harness.sh runs it and says how.
#
#   EndToEndTest.sh CASE LAUNCHER        runs one case, for instance typical_run
set -euo pipefail
LAUNCHER_KIND=linux
source "$(dirname "$0")/../e2e/harness.sh"
source "$(dirname "$0")/../e2e/BothLaunchersCases.sh"

# The keyring entry of the server password.
readonly KEYRING_SERVICE="Quorbel Launcher"
readonly KEYRING_KEY="server password"
keyring_password() { secret-tool lookup service "$KEYRING_SERVICE" key "$KEYRING_KEY" 2>/dev/null || true; }
# Keeps the password in the keyring; given a command, secret-tool runs through it (player_command's
# for the player's keyring).
keep_password() { # password [command...]
    local password=$1
    shift
    printf '%s' "$password" | "$@" secret-tool store --label="Quorbel Launcher server password" \
        xdg:schema org.quorbel.Launcher.ServerPassword service "$KEYRING_SERVICE" key "$KEYRING_KEY"
}

# Writes the configuration of a session bus that listens in the given folder, on which no keyring
# runs and none can be started; with a services folder, the bus starts the services described
# there on demand.
write_bus_config() { # file folder [services]
    cat >"$1" <<CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:tmpdir=$2</listen>${3:+
  <servicedir>$3</servicedir>}
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
CONF
}

# Starts a session bus by the given command (a dbus-daemon that prints its address on descriptor
# 3), and waits until its address is in the file.
start_bus() { # address-file command...
    local address=$1
    shift
    "$@" 3>"$address" &
    helpers+=($!)
    wait_for "the session bus did not start" grep -q . "$address"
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
    chown -R "$PLAYER:$PLAYER" "$player" "$game/bin/starts"
    copy=$player/config/quorbel-launcher$(realpath "$game")/launcher.ini
    write_bus_config "$player/bus.conf" "$player/runtime" "${player_services:-}"
    player_command dbus-daemon --config-file="$player/bus.conf" --nofork --print-address=3
    start_bus "$work/player-bus" "${command[@]}"
}

# Sets `command` to run the given command as the player, in the player's folders and bus.
player_command() {
    command=(env HOME="$player/home" XDG_CONFIG_HOME="$player/config"
        XDG_CACHE_HOME="$player/cache" XDG_DATA_HOME="$player/data" XDG_STATE_HOME="$player/state"
        XDG_RUNTIME_DIR="$player/runtime"
        DBUS_SESSION_BUS_ADDRESS="$(head -n1 "$work/player-bus" 2>/dev/null || true)"
        setpriv --reuid="$PLAYER" --regid="$PLAYER" --clear-groups "$@")
}

# Runs the launcher as the player in the game folder and gives its window the focus; no box shows.
open_window_as_player() {
    player_command "$launcher"
    start_in "$game" "${command[@]}"
    main=$(find_window main)
    no_box
    focus "$main"
}

# A session bus of the case's own, for the launcher alone, on which no keyring runs and none can be
# started: a desktop without any keyring.
start_bus_without_keyring() {
    write_bus_config "$work/bus.conf" "$work"
    start_bus "$work/bus" dbus-daemon --config-file="$work/bus.conf" --nofork --print-address=3
    DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$work/bus")
    export DBUS_SESSION_BUS_ADDRESS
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

# The server's name and password reach it as one argument each, whatever their signs; two clicks on
# "Start the server" start two servers and leave launcher.ini alone; Close saves.
case_servers_then_close() {
    printf '%s' "$DEFAULTS" >"$game/launcher.ini"
    touch -d '2001-01-01' "$game/launcher.ini"
    open_window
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
    close_saves $'2\r\n1\r\n2\r\n12\r\nFriday Arena; rm -rf ~\r\n\r\n'
    expect_eq "keyring" 's3cret $(pw)' "$(keyring_password)"
}

case_read_only_file() {
    printf '%s' "$DEFAULTS" >"$game/launcher.ini"
    chmod 444 "$game/launcher.ini"
    keep_password "kept pw"
    open_window
    click "${WINDOWED_RADIO[@]}"
    click "${CLOSE_BUTTON[@]}"
    find_window box >/dev/null
    still_running
    expect_file "$DEFAULTS"
    expect_eq "keyring after the failed save" "kept pw" "$(keyring_password)"
    answer_box
    chmod 644 "$game/launcher.ini"
    focus "$main"
    close_saves $'2\r\n0\r\n2\r\n4\r\nMy Quorbel Server\r\n\r\n'
}

# The lines before the bad number take effect; the kept password, which this run never read, stays.
case_bad_number_box_before_window() {
    printf '3\r\nword\r\n0\r\n9\r\nName\r\n\r\n' >"$game/launcher.ini"
    keep_password "kept pw"
    start_launcher
    find_window box >/dev/null
    expect_eq "main window shown before OK" "" "$(visible_windows main)"
    answer_box
    enter_starts_game "-w1152|-h864|-f2" $'3\r\n1\r\n2\r\n4\r\nMy Quorbel Server\r\n\r\n'
    expect_eq "keyring" "kept pw" "$(keyring_password)"
}

# Without launcher.ini the kept password, which is the user's, shows all the same, and the close
# keeps it.
case_kept_password_without_file() {
    keep_password "kept pw"
    open_window
    click "${SERVER_TAB[@]}"
    click "${START_BUTTON[@]}"
    wait_starts 1
    expect_eq "server" "-d|-c4|-nMy Quorbel Server|-pkept pw" "$(starts)"
    close_saves "$DEFAULTS"
    expect_eq "keyring" "kept pw" "$(keyring_password)"
}

# Without any keyring a password written by hand on the sixth line stays there: the close says so
# and ends the launcher.
case_no_keyring_keeps_sixth_line() {
    printf '2\r\n1\r\n2\r\n4\r\nMy Quorbel Server\r\nhand pw\r\n' >"$game/launcher.ini"
    start_bus_without_keyring
    open_window
    click "${WINDOWED_RADIO[@]}"
    click "${CLOSE_BUTTON[@]}"
    answer_box
    expect_exit 0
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
    expect_eq "main window after the failed save" "$main" "$(visible_windows main)"
    expect_eq "launcher.ini after the failed save" "$kind" "$(stat -c %F "$game/launcher.ini")"
    rm "$game/launcher.ini"
    focus "$main"
    close_saves "$DEFAULTS"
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
case_fast_repeated_enter() {
    keep_password "kept pw"
    open_window
    xdo key --delay 0 Return Return Return Return
    expect_exit 0
    wait_games_ended
    expect_eq "game starts" "-w1024|-h768|-f2" "$(starts)"
    expect_file "$DEFAULTS"
    expect_eq "keyring" "kept pw" "$(keyring_password)"
}

# A text pasted with a line break into the players field is kept up to the break, on the server's
# command line and in launcher.ini.
case_pasted_line_break() {
    open_window
    click "${SERVER_TAB[@]}"
    paste_into "${PLAYERS_EDIT[@]}" $'8\nEvil'
    click "${START_BUTTON[@]}"
    wait_starts 1
    expect_eq "server" "-d|-c8|-nMy Quorbel Server" "$(starts)"
    close_saves $'2\r\n1\r\n2\r\n8\r\nMy Quorbel Server\r\n\r\n'
}

# A missing bin/quorbel.exe: a box, the launcher stays and writes nothing; Close then saves.
case_missing_game_keeps_launcher() {
    enter_without_game
    click "${WINDOWED_RADIO[@]}"
    close_saves $'2\r\n0\r\n2\r\n4\r\nMy Quorbel Server\r\n\r\n'
}

# The end of the desktop session ends the launcher at once, with nothing saved.
session_end_saves_nothing() { # how the session ends: a signal's name, or "display"
    open_window
    click "${WINDOWED_RADIO[@]}"
    if [ "$1" = display ]; then
        kill "$(pgrep -P "$PPID" Xvfb)"
    else
        kill -"$1" "$pid"
    fi
    wait_exit
    [ "$exit_code" -ne 0 ] || fail "a session's end reported success"
    expect_no_file
    expect_eq "starts" "" "$(starts)"
}
case_sigterm_saves_nothing() { session_end_saves_nothing TERM; }
case_sighup_saves_nothing() { session_end_saves_nothing HUP; }
case_lost_display_saves_nothing() { session_end_saves_nothing display; }

case_window_manager_close_saves() {
    open_window
    click "${WINDOWED_RADIO[@]}"
    "$here/close-window.py" "$main"
    expect_exit 0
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
    open_window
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
    close_saves $'2\r\n1\r\n2\r\n8\r\nMy "Big" Server\r\n\r\n'
    wait_games_ended
    expect_eq "servers" '-d|-c8|-nMy Big Server|-psecret' "$(starts)"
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
    close_saves $'1\r\n0\r\n2\r\n4\r\nMy Quorbel Server\r\nhandpw\r\n'
    expect_eq "keyring" "kept pw" "$(keyring_password)"

    open_window
    click "${SERVER_TAB[@]}"
    click "${START_BUTTON[@]}"
    wait_starts 1
    expect_eq "server" "-d|-c4|-nMy Quorbel Server|-phandpw" "$(starts)"
    close_saves $'1\r\n0\r\n2\r\n4\r\nMy Quorbel Server\r\n\r\n'
    expect_eq "keyring" "handpw" "$(keyring_password)"
}

# On the main window, once the box at start is answered: "Start the server" with the password
# field as shown gives a box, starts nothing, and the launcher stays; the window has the focus.
start_server_refused_as_shown() {
    main=$(find_window main)
    no_box
    focus "$main"
    click "${SERVER_TAB[@]}"
    click "${START_BUTTON[@]}"
    answer_box
    still_running
    expect_eq "servers started with the field as shown" "" "$(starts)"
    focus "$main"
}

# A number line that stops the load keeps the run from asking the keyring for the password:
# "Start the server" asks it then, and with a password kept there starts nothing and says so. The
# player types the password, and the server starts with it; the kept password stays.
case_bad_number_starts_no_server_without_the_kept_password() {
    printf '2\r\nword\r\n2\r\n4\r\nMy Quorbel Server\r\n\r\n' >"$game/launcher.ini"
    keep_password "kept pw"
    start_launcher
    answer_box
    start_server_refused_as_shown
    type_into "${PASSWORD_EDIT[@]}" "kept pw"
    click "${START_BUTTON[@]}"
    wait_starts 1
    expect_eq "server" "-d|-c4|-nMy Quorbel Server|-pkept pw" "$(starts)"
    close_saves $'2\r\n1\r\n2\r\n4\r\nMy Quorbel Server\r\n\r\n'
    wait_games_ended
    expect_eq "keyring" "kept pw" "$(keyring_password)"
}

# A launcher.ini that an editor saved with a UTF-8 byte-order mark loads; the close writes it
# without the mark.
case_byte_order_mark_file() {
    printf '\xef\xbb\xbf5\r\n0\r\n2\r\n8\r\nArena\r\n\r\n' >"$game/launcher.ini"
    start_launcher
    enter_starts_game "-w1280|-h720|-t|-f2" $'5\r\n0\r\n2\r\n8\r\nArena\r\n\r\n'
}

# The window's class is the one that the desktop entry's StartupWMClass names, so that docks match
# the window to the entry; also when the program is started by another name.
case_window_class_matches_the_desktop_entry() {
    local class
    class=$(sed -n 's/^StartupWMClass=//p' "$top/packaging/linux/org.quorbel.Launcher.desktop.in")
    expect_eq "StartupWMClass" quorbel-launcher "$class"
    ln -s "$launcher" "$work/quorbel"
    local program
    for program in "$launcher" "$work/quorbel"; do
        start_in "$game" "$program"
        main=$(find_window main)
        expect_eq "the window's class when started as $(basename "$program")" "\"$class\"" \
            "$(timeout "$LIMIT" xprop -id "$main" WM_CLASS 2>/dev/null | sed 's/^.*, //')"
        kill "$pid"
        wait_exit
    done
}

# --- A locked keyring ------------------------------------------------------------------------------

# The player's own gnome-keyring on the player's bus, which has no prompter that it could show.
# Given the login keyring's password it unlocks that keyring, as a login does; without it the
# login keyring stays locked, as after an automatic login.
player_keyring=
start_player_keyring() { # [password]
    player_command gnome-keyring-daemon --foreground --components=secrets ${1:+--unlock}
    printf '%s' "${1:-}" | "${command[@]}" >/dev/null 2>>"$work/player-keyring.log" &
    player_keyring=$!
    helpers+=("$player_keyring")
    wait_for "the player's keyring did not start" player_keyring_ready
}

player_keyring_ready() {
    player_command
    bus_has_owner org.freedesktop.secrets "${command[@]}"
}

stop_player_keyring() {
    kill "$player_keyring"
    wait "$player_keyring" 2>/dev/null || true
    wait_for "the player's keyring did not end" eval '! player_keyring_ready'
}

# The kept password as secret-tool looks it up for the player, given up after the limit.
player_keyring_password() {
    player_command timeout "$LIMIT" secret-tool lookup service "$KEYRING_SERVICE" key "$KEYRING_KEY"
    "${command[@]}" 2>/dev/null || true
}

# After an automatic login the player's login keyring is locked since its start, and there is no
# prompter to unlock it: the box at start says that the password could not be read, "Start the
# server" starts nothing while the password field is as it was shown, a typed password starts the
# server, and the kept password stays as it was.
case_locked_keyring_as_player() {
    setup_player
    start_player_keyring "login password"
    player_command timeout "$LIMIT"
    keep_password "kept pw" "${command[@]}" || fail "secret-tool could not store the password"
    expect_eq "the player's keyring, unlocked" "kept pw" "$(player_keyring_password)"
    stop_player_keyring
    start_player_keyring
    expect_eq "the player's keyring, locked" "" "$(player_keyring_password)"

    player_command "$launcher"
    answer_box_at_start start_in "$game" "${command[@]}"
    start_server_refused_as_shown
    type_into "${PASSWORD_EDIT[@]}" "typed pw"
    click "${START_BUTTON[@]}"
    wait_starts 1
    expect_eq "server" "-d|-c4|-nMy Quorbel Server|-ptyped pw" "$(starts)"
    # The close cannot store the typed password in the locked keyring: it says so, and ends.
    click "${CLOSE_BUTTON[@]}"
    answer_box
    expect_exit 0
    stop_player_keyring
    start_player_keyring "login password"
    expect_eq "the player's keyring afterwards" "kept pw" "$(player_keyring_password)"
}

# The private session's keyring, stopped (SIGSTOP) by a helper until the helper ends, when it lets
# the keyring go on: the session bus still takes the keyring's calls, which are never answered.
stop_session_keyring() {
    local keyring
    keyring=$(timeout "$LIMIT" dbus-send --session --print-reply --dest=org.freedesktop.DBus \
        /org/freedesktop/DBus org.freedesktop.DBus.GetConnectionUnixProcessID \
        string:org.freedesktop.secrets | awk '/uint32/ {print $2}')
    [ -n "$keyring" ] || fail "the session's keyring has no process"
    bash -c 'sleep infinity </dev/null >/dev/null 2>&1 &
        trap "kill $!; kill -CONT $0; exit 0" TERM
        kill -STOP $0
        wait' "$keyring" </dev/null >/dev/null 2>&1 &
    helpers+=($!)
    keyring_continuer=$!
    wait_for "the keyring was not stopped" process_stopped "$keyring"
}

process_stopped() { ps -o stat= -p "$1" | grep -q '^T'; }

# A keyring that stopped answering during a start: the box at start says so, "Start the server"
# starts nothing with the field as shown, the close says that the typed password could not be
# saved and ends; the kept password stays.
case_stopped_keyring_starts_no_server() {
    keep_password "kept pw"
    stop_session_keyring
    answer_box_at_start start_launcher
    start_server_refused_as_shown
    type_into "${PASSWORD_EDIT[@]}" "typed pw"
    click "${CLOSE_BUTTON[@]}"
    answer_box
    expect_exit 0
    kill "$keyring_continuer"
    wait "$keyring_continuer" 2>/dev/null || true
    expect_eq "keyring" "kept pw" "$(keyring_password)"
}

# The same locked keyring with the desktop's prompter, which the keyring shows on the display: the
# player unlocks the keyring there, and the launcher shows the kept password and starts the server
# with it.
case_locked_keyring_unlocked_at_the_prompt() {
    [ -x /usr/libexec/gcr-prompter ] || { echo "SKIP: no gcr-prompter"; return 0; }
    player_services=$work/services
    mkdir -p "$player_services"
    cp /usr/share/dbus-1/services/org.gnome.keyring.SystemPrompter.service "$player_services/"
    chmod -R a+rX "$player_services"
    setup_player
    start_player_keyring "login password"
    player_command timeout "$LIMIT"
    keep_password "kept pw" "${command[@]}" || fail "secret-tool could not store the password"
    stop_player_keyring
    start_player_keyring

    player_command "$launcher"
    start_in "$game" "${command[@]}"
    local prompt
    wait_for "no prompt appeared" eval 'prompt=$(xdo search --onlyvisible --class gcr-prompter 2>/dev/null | head -n1) && [ -n "$prompt" ]'
    focus "$prompt"
    xdo type --delay 5 -- "login password"
    xdo key Return
    main=$(find_window main)
    no_box
    focus "$main"
    click "${SERVER_TAB[@]}"
    click "${START_BUTTON[@]}"
    wait_starts 1
    expect_eq "server" "-d|-c4|-nMy Quorbel Server|-pkept pw" "$(starts)"
    click "${CLOSE_BUTTON[@]}"
    expect_exit 0
    expect_eq "the player's keyring afterwards" "kept pw" "$(player_keyring_password)"
}

# A launcher.ini that an editor saved as UTF-16 ("Unicode", with its byte-order mark) loads as the
# text it holds, the password written on its sixth line included; the close writes the usual
# bytes, and the keyring takes the password.
case_utf16_file() {
    { printf '\xff\xfe'; printf '5\r\n0\r\n2\r\n8\r\nAr\xc3\xa9na\r\nhand pw\r\n' |
        iconv -f UTF-8 -t UTF-16LE; } >"$game/launcher.ini"
    start_launcher
    enter_starts_game "-w1280|-h720|-t|-f2" $'5\r\n0\r\n2\r\n8\r\nAr\xc3\xa9na\r\n\r\n'
    expect_eq "keyring" "hand pw" "$(keyring_password)"
}

# A launcher.ini of gigabytes (sparse) whose six lines come first, which was read whole before: the
# window shows the six lines, and the close writes them.
case_huge_file() {
    printf '5\r\n0\r\n2\r\n8\r\nArena\r\n\r\n' >"$game/launcher.ini"
    truncate -s 3G "$game/launcher.ini"
    start_launcher
    enter_starts_game "-w1280|-h720|-t|-f2" $'5\r\n0\r\n2\r\n8\r\nArena\r\n\r\n'
}

# --- A player who may not write the game folder --------------------------------------------------

# A game folder of root's without launcher.ini: the close saves the player's copy in private
# folders; the next run reads it, and "Start the game" starts once and ends.
case_player_copy_without_file() {
    setup_player
    open_window_as_player
    click "${WINDOWED_RADIO[@]}"
    click "${CLOSE_BUTTON[@]}"
    expect_exit 0
    [ ! -e "$game/launcher.ini" ] || fail "launcher.ini was written in root's folder"
    local windowed=$'2\r\n0\r\n2\r\n4\r\nMy Quorbel Server\r\n\r\n' folder
    expect_bytes "the player's copy" "$windowed" "$copy"
    folder=$(dirname "$copy")
    until [ "$folder" = "$player/config" ]; do
        expect_eq "$folder" "700 $PLAYER" "$(stat -c '%a %u' "$folder")"
        folder=$(dirname "$folder")
    done

    open_window_as_player
    xdo key Return
    expect_exit 0
    wait_starts 1
    wait_games_ended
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
    open_window_as_player
    click "${START_BUTTON[@]}"
    expect_exit 0
    wait_starts 1
    wait_games_ended
    expect_eq "game arguments" "-w1280|-h720|-t|-f2" "$(starts)"
    expect_file "$shipped"
    expect_eq "shipped file's year and owner" "2001 0" \
        "$(date -r "$game/launcher.ini" +%Y) $(stat -c '%u' "$game/launcher.ini")"
    expect_bytes "the player's copy" "$shipped" "$copy"
}

# A launcher.ini of root's that the player may not even read: the start says so, the close saves
# the player's copy and ends, and root's file stays as it is; the next run reads the copy.
case_player_copy_of_unreadable_file() {
    local shipped=$'5\r\n0\r\n2\r\n4\r\nShipped Server\r\nhand pw\r\n'
    printf '%s' "$shipped" >"$game/launcher.ini"
    chmod 600 "$game/launcher.ini"
    setup_player
    player_command "$launcher"
    start_in "$game" "${command[@]}"
    answer_box
    main=$(find_window main)
    focus "$main"
    click "${WINDOWED_RADIO[@]}"
    click "${CLOSE_BUTTON[@]}"
    expect_exit 0
    local windowed=$'2\r\n0\r\n2\r\n4\r\nMy Quorbel Server\r\n\r\n'
    expect_bytes "the player's copy" "$windowed" "$copy"
    expect_file "$shipped"

    open_window_as_player
    xdo key Return
    expect_exit 0
    wait_starts 1
    expect_eq "game arguments" "-w1024|-h768|-t|-f2" "$(starts)"
    expect_file "$shipped"
}

# A read-only mount of the game folder refuses even root, which is the player here: the settings
# go to the copy in the session's config folder.
case_read_only_folder_saves_a_copy() {
    local shipped=$'5\r\n0\r\n2\r\n4\r\nShipped Server\r\n\r\n'
    printf '%s' "$shipped" >"$game/launcher.ini"
    mount_game_read_only || return 0
    copy=$XDG_CONFIG_HOME/quorbel-launcher$(realpath "$game")/launcher.ini
    open_window
    click "${WINDOWED_RADIO[@]}"
    close_saves "$shipped"
    expect_bytes "the copy" $'5\r\n0\r\n2\r\n4\r\nShipped Server\r\n\r\n' "$copy"
}

# The player's own launcher.ini without write permission stays the player's to mend: the box, the
# window stays, no copy; once writable again, the next close saves it.
case_player_own_read_only_file() {
    printf '%s' "$DEFAULTS" >"$game/launcher.ini"
    setup_player
    chown "$PLAYER:$PLAYER" "$game/launcher.ini"
    chmod 444 "$game/launcher.ini"
    open_window_as_player
    click "${WINDOWED_RADIO[@]}"
    click "${CLOSE_BUTTON[@]}"
    answer_box
    still_running
    expect_file "$DEFAULTS"
    [ ! -e "$player/config/quorbel-launcher" ] || fail "a copy was made"
    chmod 644 "$game/launcher.ini"
    focus "$main"
    close_saves $'2\r\n0\r\n2\r\n4\r\nMy Quorbel Server\r\n\r\n'
    [ ! -e "$player/config/quorbel-launcher" ] || fail "a copy was made"
}

# The game folder removed while the launcher is open: the first close shows the error and the
# window stays; the second one shows it again, with the settings not saved, and ends.
case_game_folder_deleted() {
    setup_player
    open_window_as_player
    rm -rf "$game"
    click "${CLOSE_BUTTON[@]}"
    answer_box
    still_running
    focus "$main"
    click "${CLOSE_BUTTON[@]}"
    answer_box
    expect_exit 0
    [ ! -e "$player/config/quorbel-launcher" ] || fail "a copy was made"
}

# Started from another folder with the game folder as its argument, the launcher works there: it
# reads and saves launcher.ini there and starts the game there, with PWD naming it.
case_folder_argument() {
    mkdir "$work/My Games" "$work/elsewhere"
    mv "$game" "$work/My Games/Quorbel 1"
    game="$work/My Games/Quorbel 1"
    cat >>"$game/bin/quorbel.exe" <<SCRIPT
tr '\0' '\n' </proc/\$\$/environ | sed -n 's/^PWD=//p' >'$work/game-pwd'
SCRIPT
    local typical=$'5\r\n0\r\n2\r\n4\r\nMy Quorbel Server\r\n\r\n'
    printf '%s' "$typical" >"$game/launcher.ini"
    start_launcher_from "$work/elsewhere" "$game"
    main=$(find_window main)
    focus "$main"
    click "${SERVER_TAB[@]}"
    type_into "${PLAYERS_EDIT[@]}" "7"
    close_saves $'5\r\n0\r\n2\r\n7\r\nMy Quorbel Server\r\n\r\n'
    expect_eq "files where it was started" "" "$(ls -A "$work/elsewhere")"

    # The next run from the same other folder reads what it saved and starts the game there.
    start_launcher_from "$work/elsewhere" "$game"
    enter_starts_game "-w1280|-h720|-t|-f2" $'5\r\n0\r\n2\r\n7\r\nMy Quorbel Server\r\n\r\n'
    expect_eq "the game's folder" "$(realpath "$game")" "$(record_fields 3 3)"
    wait_games_ended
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

    start_launcher_from "$work" "$missing"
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
    version=$(sed -n 's/^project(QuorbelLauncher VERSION \([0-9.]*\).*/\1/p' "$top/CMakeLists.txt")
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
    expect_no_file
}

# An unknown option ends the launcher with 2 and the usage on standard error, and shows no window.
case_unknown_option() {
    start_launcher_from "$game" --bogus "$game"
    expect_exit 2
    expect_eq "first line" "Quorbel: unknown option --bogus" "$(head -n1 "$work/stderr")"
    expect_eq "usage" "Usage: quorbel-launcher [GAME-FOLDER]" "$(sed -n 2p "$work/stderr")"
    expect_eq "standard output" "" "$(cat "$work/stdout")"
    expect_no_file
}

run_case "$@"
