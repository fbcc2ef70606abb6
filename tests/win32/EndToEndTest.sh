#!/usr/bin/env bash
# End-to-end runs of the Windows launcher quorbel-launcher.exe under Wine as a player meets it,
# worked with xdotool key presses and clicks, in a game folder that holds the exe and the Windows
# stand-in game bin/quorbel.exe, which records every start. Each case is a test of its own in
# ctest (Win32EndToEnd.<case>), in a copy of one Wine prefix with a wineserver of its own;
# tests/e2e/harness.sh runs it and says how.
#
#   EndToEndTest.sh CASE LAUNCHER STANDIN PREFIX   runs one case
#   EndToEndTest.sh --make-prefix DIR              makes the prefix that the cases copy
set -euo pipefail
LAUNCHER_KIND=windows
source "$(dirname "$0")/../e2e/harness.sh"
source "$(dirname "$0")/../e2e/BothLaunchersCases.sh"

before_wine() {
    if [ "$name" = screen_density_120_dpi ]; then
        # 120 dots per inch for the programs started from now on.
        timeout "$LIMIT" wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD \
            /d 120 /f </dev/null >/dev/null 2>&1 || fail "the density could not be set"
    fi
}

# The recorded starts' show states (STARTUPINFO's wShowWindow) and whole command lines.
show_states() { record_fields 2 2; }
command_lines() { record_fields 4 4; }

case_place_and_size() {
    start_launcher
    main=$(find_window main)
    local X Y WIDTH HEIGHT
    eval "$(xdo getwindowgeometry --shell "$main")"
    expect_eq "place and size" "392,301 240x165" "$X,$Y ${WIDTH}x$HEIGHT"
    expect_eq "title" "Quorbel" "$(xdo getwindowname "$main")"
}

case_enter_starts_game() {
    start_launcher
    enter_starts_game "-w1024|-h768|-f2" "$DEFAULTS"
    expect_eq "command line" "bin/quorbel.exe -w1024 -h768 -f2" "$(command_lines)"
    expect_eq "show state (SW_SHOWNORMAL)" 1 "$(show_states)"
}

# The server's name reaches it as one argument, whatever its signs; two quick clicks on "Start the
# server" start two servers, and the launcher stays open until Close, which saves the name.
case_servers_then_close() {
    open_window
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
    close_saves $'2\r\n1\r\n2\r\n4\r\nBob\'s "Arena"; rm -rf ~ & $(pw) | x\r\n\r\n'
}

# A server name that would move the password into the public name starts nothing: the "Quorbel"
# box says so and the launcher stays. A name whose quotes pair up starts as it always did.
case_server_switches_refused() {
    open_window
    click "${SERVER_TAB[@]}"
    type_into "${NAME_EDIT[@]}" 'Lan Party\'
    type_into "${PASSWORD_EDIT[@]}" 'secret'
    click "${START_BUTTON[@]}"
    find_window box >/dev/null
    still_running
    answer_box
    focus "$main"
    type_into "${NAME_EDIT[@]}" 'My "Big" Server'
    click "${START_BUTTON[@]}"
    wait_starts 1
    close_saves $'2\r\n1\r\n2\r\n4\r\nMy "Big" Server\r\n\r\n'
    wait_games_ended
    expect_eq "command lines" 'bin/quorbel.exe -d -c4 -n"My "Big" Server" -p"secret"' \
        "$(command_lines)"
    expect_eq "servers" '-d|-c4|-nMy Big Server|-psecret' "$(starts)"
}

case_close_writes_defaults() {
    open_window
    close_saves "$DEFAULTS"
    expect_eq "size of launcher.ini" 33 "$(stat -c %s "$game/launcher.ini")"
    expect_eq "starts" "" "$(starts)"
}

case_bad_number_box_before_window() {
    printf '3\r\nword\r\n0\r\n9\r\nName\r\n\r\n' >"$game/launcher.ini"
    start_launcher
    find_window box >/dev/null
    expect_eq "main window shown before OK" "" "$(visible_windows main)"
    answer_box
    enter_starts_game "-w1152|-h864|-f2" $'3\r\n1\r\n2\r\n4\r\nMy Quorbel Server\r\n\r\n'
}

# A missing bin/quorbel.exe: a box, the launcher stays and writes nothing; Close then saves.
case_missing_game_keeps_launcher() {
    enter_without_game
    close_saves "$DEFAULTS"
}

case_password_kept_across_runs() {
    open_window
    click "${SERVER_TAB[@]}"
    type_into "${PASSWORD_EDIT[@]}" 's3cret pw'
    close_saves "$DEFAULTS"
    if grep -rqs 's3cret' "$game" "$WINEPREFIX"/*.reg; then
        fail "the password is in a file as plain text"
    fi

    # The second run fetches it from the Credential Manager and hands it to the server.
    open_window
    click "${SERVER_TAB[@]}"
    click "${START_BUTTON[@]}"
    wait_starts 1
    expect_eq "server" '-d|-c4|-nMy Quorbel Server|-ps3cret pw' "$(starts)"
    close_saves "$DEFAULTS"
}

# The launcher's credential as another program keeps it, through quorbel-credential.exe beside
# the stand-in: "write HEX" and "read" (hex, or "none").
credential() { timeout "$LIMIT" wine "$(dirname "$standin")/quorbel-credential.exe" "$@" </dev/null 2>/dev/null | tr -d '\r'; }

# A password that Windows' credential dialog or cmdkey stored (UTF-16LE, no NUL) reaches the server
# as the text it is, and a close that changed nothing leaves the credential as it was.
case_credential_from_windows_tools() {
    local secret=7300650063007200650074002000e900 # "secret é" in UTF-16LE
    credential write "$secret"
    open_window
    no_box
    click "${SERVER_TAB[@]}"
    click "${START_BUTTON[@]}"
    wait_starts 1
    expect_eq "server" $'-d|-c4|-nMy Quorbel Server|-psecret \xc3\xa9' "$(starts)"
    close_saves "$DEFAULTS"
    expect_eq "the credential" "$secret" "$(credential read)"
}

# A credential holding a line break (CR LF, as CredWriteW takes it) traps nobody: an error box at
# start says why it is not shown, the password field stays empty, "Start the server" starts no
# server without it, the close saves launcher.ini and ends the launcher, and the credential stays
# as it was.
case_credential_with_a_line_break() {
    local secret=660069007200730074000d000a007300650063006f006e006400 # "first\r\nsecond"
    credential write "$secret"
    start_launcher
    answer_box
    main=$(find_window main)
    focus "$main"
    click "${SERVER_TAB[@]}"
    # The password that could not be read keeps the server from starting without it.
    click "${START_BUTTON[@]}"
    answer_box
    expect_eq "starts" "" "$(starts)"
    focus "$main"
    close_saves "$DEFAULTS"
    expect_eq "the credential" "$secret" "$(credential read)"
}

# A load that stops before the sixth line never fetched the kept password: while the Credential
# Manager keeps one, "Start the server" starts no server without it until the player types a
# password or empties the field, and the credential stays. The loads stop at a number line that is no number (the close then reads the
# sixth line again and saves) and at a UTF-16 sixth line that the code page cannot hold (each
# close fails on it, the second one ends the launcher).
case_stopped_load_starts_no_server_without_the_password() {
    local secret=6b00650070007400 # "kept" in UTF-16LE
    local stop
    for stop in number utf16; do
        credential write "$secret"
        rm -f "$game/bin/starts"/*
        if [ "$stop" = number ]; then
            printf '2\r\nword\r\n2\r\n4\r\nMy Quorbel Server\r\n\r\n' >"$game/launcher.ini"
        else
            { printf '\xff\xfe'; printf '2\r\n1\r\n2\r\n4\r\nMy Quorbel Server\r\nпароль\r\n' |
                iconv -f utf-8 -t utf-16le; } >"$game/launcher.ini"
        fi
        start_launcher
        answer_box
        main=$(find_window main)
        focus "$main"
        click "${SERVER_TAB[@]}"
        click "${START_BUTTON[@]}"
        answer_box
        expect_eq "starts after the $stop stop" "" "$(starts)"
        focus "$main"
        # Emptied on purpose, the field starts a server without a password.
        click "${PASSWORD_EDIT[@]}"
        xdo key --clearmodifiers x BackSpace
        click "${START_BUTTON[@]}"
        wait_starts 1
        expect_eq "server after the $stop stop" "-d|-c4|-nMy Quorbel Server" "$(starts)"
        click "${CLOSE_BUTTON[@]}"
        if [ "$stop" = utf16 ]; then
            answer_box
            focus "$main"
            click "${CLOSE_BUTTON[@]}"
            answer_box
        fi
        expect_exit 0
        expect_eq "the credential after the $stop stop" "$secret" "$(credential read)"
    done
}

# A text pasted with a line break into the server's name is kept up to the break.
case_pasted_line_break() {
    open_window
    click "${SERVER_TAB[@]}"
    paste_into "${NAME_EDIT[@]}" $'First line\r\nsecond line\n'
    still_running
    close_saves $'2\r\n1\r\n2\r\n4\r\nFirst line\r\n\r\n'
}

# A lone CR is a line break too: a name pasted with one starts the server and is saved up to it.
case_pasted_carriage_return() {
    open_window
    click "${SERVER_TAB[@]}"
    paste_into "${NAME_EDIT[@]}" $'Alpha\rBeta'
    click "${START_BUTTON[@]}"
    wait_starts 1
    expect_eq "server" "-d|-c4|-nAlpha" "$(starts)"
    close_saves $'2\r\n1\r\n2\r\n4\r\nAlpha\r\n\r\n'
}

# A folder named launcher.ini: the close fails with a box and the window stays; once the name is
# free, the close writes the file.
case_folder_settings_file() {
    mkdir "$game/launcher.ini"
    open_window
    click "${WINDOWED_RADIO[@]}"
    click "${CLOSE_BUTTON[@]}"
    find_window box >/dev/null
    still_running
    answer_box
    rmdir "$game/launcher.ini"
    focus "$main"
    close_saves $'2\r\n0\r\n2\r\n4\r\nMy Quorbel Server\r\n\r\n'
}

# Enter pressed six times as fast as keys go starts the game once.
case_fast_repeated_enter() {
    open_window
    xdo key --delay 0 Return Return Return Return Return Return
    expect_exit 0
    wait_games_ended
    expect_eq "games started" "-w1024|-h768|-f2" "$(starts)"
}

# Escape presses nothing; Shift+Tab goes from "Start the game" back to "Close", Tab walks the page
# "Game options" (Start the game, the two lists, the checked radio button) and comes back to
# "Close"; Enter on a list presses nothing, Enter on "Close" closes without starting the game.
case_keyboard_walks_the_page() {
    open_window
    xdo key --delay 50 Escape shift+Tab Tab Tab Return Tab Tab Tab
    still_running
    xdo key Return
    expect_exit 0
    wait_games_ended
    expect_eq "starts" "" "$(starts)"
    expect_file "$DEFAULTS"
}

# Ctrl+Tab, Ctrl+PageUp, Ctrl+PageDown and Ctrl+Shift+Tab switch between the two pages, each time
# with the focus on the page's first control, and Tab then walks the page shown: from the server's
# name, whose text the typing replaces, to "Start the server"; Enter right after the switch to the
# other page presses "Start the game". The name typed on the server page reaches both the server
# and launcher.ini.
case_control_keys_switch_pages() {
    open_window
    xdo key --delay 50 ctrl+Tab
    xdo type --delay 5 -- "Keyed Arena"
    xdo key --delay 50 ctrl+Prior ctrl+Next Tab Tab Tab Return
    wait_starts 1
    expect_eq "server" "-d|-c4|-nKeyed Arena" "$(starts)"
    xdo key --delay 50 ctrl+shift+Tab Return
    expect_exit 0
    wait_games_ended
    expect_eq "server, then game" "-d|-c4|-nKeyed Arena"$'\n'"-w1024|-h768|-f2" "$(starts)"
    expect_file $'2\r\n1\r\n2\r\n4\r\nKeyed Arena\r\n\r\n'
}

# --- What a screen reader meets -------------------------------------------------------------------

# What a screen reader reads from the running launcher through oleacc's IAccessible, as the probe
# (tests/win32/AccessibilityProbe.cpp) prints it from another process: "tree" every object from the
# window's client down in the order of AccessibleChildren, "focus" the object with the focus.
probe() {
    local out
    out=$(timeout "$LIMIT" wine "$QUORBEL_ACCESS_PROBE" "$1" </dev/null 2>"$work/probe-stderr") ||
        fail "the probe failed: $(cat "$work/probe-stderr")"
    tr -d '\r' <<<"$out"
}

# The probe's view of the focused object, once it is the expected one.
expect_focus() { # what expected-line
    local deadline=$((SECONDS + LIMIT)) seen
    until seen=$(probe focus) && [ "$seen" = "$2" ]; do
        [ "$SECONDS" -lt "$deadline" ] || fail "$1: expected the focus on [$2], got [$seen]"
        nap
    done
}

readonly GAME_PAGE_OBJECTS='client "Quorbel" []
  page tab list "Pages" []
    page tab "Game options" [selected, selectable]
    page tab "Server options" [selectable]
  property page "Game options" []
    push button "Start the game" [focused, focusable, default]
    combo box "Resolution" = "1024 x 768" [focusable, collapsed]
      text "Resolution" = "1024 x 768" [focusable]
    combo box "Detail level" = "High Detail Effects" [focusable, collapsed]
      text "Detail level" = "High Detail Effects" [focusable]
    grouping "Window mode" []
      radio button "Windowed" [focusable]
      radio button "Fullscreen" [focusable, checked]
  push button "Close" [focusable]'

readonly SERVER_PAGE_OBJECTS='client "Quorbel" []
  page tab list "Pages" []
    page tab "Game options" [selectable]
    page tab "Server options" [selected, selectable]
  property page "Server options" []
    static text "Name" [read only]
    text "Server name" = "My Quorbel Server" (A brief description for your server. It will show in the server browser) [focused, focusable]
    static text "Password" [read only]
    text "Password" (The server'"'"'s master password) [focusable, protected]
    static text "Players" [read only]
    text "Players" = "4" (The maximum number of players the server will support) [focusable]
    push button "Start the server" [focusable]
  push button "Close" [focusable]'

# A blind player's view of the window: every control read out by its purpose, in reading order
# (the tab strip, the shown page's controls in the order of Tab, each field after its label, then
# "Close"), the hints as descriptions, the tab strip as a list of page tabs with the selected one
# marked, the focus on the page's first control, nothing of the hidden page or the hidden third
# list. The password field is protected and gives no text away; typed, it shows nowhere.
case_access_objects_of_both_pages() {
    open_window
    expect_focus "at start" 'push button "Start the game" [focused, focusable, default]'
    expect_eq "objects of the page Game options" "$GAME_PAGE_OBJECTS" "$(probe tree)"
    click "${SERVER_TAB[@]}"
    expect_focus "after a click on the tab" \
        'text "Server name" = "My Quorbel Server" (A brief description for your server. It will show in the server browser) [focused, focusable]'
    expect_eq "objects of the page Server options" "$SERVER_PAGE_OBJECTS" "$(probe tree)"
    type_into "${PASSWORD_EDIT[@]}" 'hush-hush'
    local objects
    objects=$(probe tree)
    [[ "$objects" != *hush* ]] || fail "the password shows to screen readers: $objects"
    expect_eq "the password field" '    text "Password" (The server'"'"'s master password) [focused, focusable, protected]' \
        "$(grep '^    text "Password"' <<<"$objects")"
    click "${CLOSE_BUTTON[@]}"
    expect_exit 0
}

# Each page switch, by keyboard or by a click on a tab, leaves the focus on the new page's first
# control, also after many Ctrl+Tab pressed as fast as keys go: the typed name lands in the server's
# name, Enter on "Start the game" starts the game.
case_access_focus_follows_the_page() {
    open_window
    local name_field='text "Server name" = "My Quorbel Server" (A brief description for your server. It will show in the server browser) [focused, focusable]'
    local start_button='push button "Start the game" [focused, focusable, default]'
    xdo key ctrl+Tab
    expect_focus "after Ctrl+Tab" "$name_field"
    xdo key ctrl+Next
    expect_focus "after Ctrl+PageDown" "$start_button"
    xdo key ctrl+Prior
    expect_focus "after Ctrl+PageUp" "$name_field"
    xdo key ctrl+shift+Tab
    expect_focus "after Ctrl+Shift+Tab" "$start_button"
    xdo key --delay 0 ctrl+Tab ctrl+Tab ctrl+Tab ctrl+Tab ctrl+Tab
    expect_focus "after five fast Ctrl+Tab" "$name_field"
    xdo type --delay 5 -- "Typed Arena"
    click "${GAME_TAB[@]}"
    expect_focus "after a click on the tab Game options" "$start_button"
    xdo key Return
    expect_exit 0
    wait_starts 1
    expect_eq "game" "-w1024|-h768|-f2" "$(starts)"
    expect_file $'2\r\n1\r\n2\r\n4\r\nTyped Arena\r\n\r\n'
}

hint_shown() { [ -n "$(visible_windows other)" ]; }

# Resting the pointer on the server's name shows its hint in a window of its own, which goes
# away again while the pointer stays.
case_hint_on_the_name() {
    open_window
    click "${SERVER_TAB[@]}"
    xdo mousemove --window "$main" "${NAME_EDIT[@]}"
    wait_for "no hint appeared" hint_shown
    wait_for "the hint stayed" eval '! hint_shown'
    still_running
    close_saves "$DEFAULTS"
}

# Logging off ends the launcher at once: no close operation, nothing saved.
case_session_end_saves_nothing() {
    open_window
    click "${WINDOWED_RADIO[@]}"
    timeout "$LIMIT" wineboot --end-session </dev/null >/dev/null 2>&1 || true
    wait_exit
    expect_no_file
    expect_eq "starts" "" "$(starts)"
}

# At 120 dots per inch the font grows to Tahoma at 14 pixels, whose text height is 17: every size
# grows by 17 / 13, the window to 314 by 216, still centred; Enter still starts the game.
case_screen_density_120_dpi() {
    start_launcher
    main=$(find_window any)
    expect_eq "place and size" "355,276 314x216" \
        "$(xdo getwindowgeometry "$main" | awk '/Position|Geometry/ {print $2}' | paste -sd' ')"
    focus "$main"
    xdo key Return
    expect_exit 0
    wait_starts 1
    expect_eq "game arguments" "-w1024|-h768|-f2" "$(starts)"
}

# A player who is not root: the user 65534 with a home, a copy of the case's prefix and a
# wineserver of its own, on the case's display (its Xvfb has no authorization file). The game
# folder is root's, 0755, as an installed game is: Wine refuses the player's writes there with
# ERROR_ACCESS_DENIED, as Program Files does a standard user's. Such a case, named *_as_a_player,
# runs Wine as the player only.
readonly PLAYER=65534
runs_own_wine() { [[ $name == *_as_a_player ]]; }
as_player=()
start_player_wine() {
    local player=$work/player
    mkdir -p "$player/home"
    # A real copy: the player is to own it all (scripts/copy-wine-prefix.sh).
    cp -a "$prefix" "$player/prefix"
    # Debian's Wine notes there where the wineserver of the prefix's maker listens.
    rm -f "$player/prefix/wineserver"
    chmod 755 "$work"
    chown -R "$PLAYER:$PLAYER" "$player" "$game/bin/starts"
    as_player=(env HOME="$player/home" WINEPREFIX="$player/prefix" setpriv --reuid="$PLAYER"
        --regid="$PLAYER" --clear-groups)
    "${as_player[@]}" wineserver -p </dev/null >/dev/null 2>&1 ||
        fail "the player's wineserver did not start"
    # The probe where the player may read it; the desktop's start is the player's first program.
    cp "$session_probe" "$player/"
    session_probe=$player/$(basename "$session_probe")
    start_wine_desktop "${as_player[@]}"
}

# The player's LOCALAPPDATA: the Windows folder $1.
set_player_local_app_data() {
    timeout "$LIMIT" "${as_player[@]}" wine reg add 'HKCU\Volatile Environment' /v LOCALAPPDATA \
        /d "$1" /f </dev/null >/dev/null 2>&1 || fail "LOCALAPPDATA could not be set"
}

# As the player, in a game folder that the player may not write: "Windowed" is saved as the bytes
# $2 to the copy $1, the game folder getting no launcher.ini, and the next run starts the game
# windowed.
save_windowed_to_copy_then_start_game() {
    local copy=$1 saved=$2
    start_in "$game" "${as_player[@]}" wine quorbel-launcher.exe
    main=$(find_window main)
    focus "$main"
    click "${WINDOWED_RADIO[@]}"
    click "${CLOSE_BUTTON[@]}"
    expect_exit 0
    expect_no_file
    expect_bytes "the copy" "$saved" "$copy"

    start_in "$game" "${as_player[@]}" wine quorbel-launcher.exe
    main=$(find_window main)
    focus "$main"
    xdo key Return
    expect_exit 0
    wait_starts 1
    expect_eq "game arguments" "-w1024|-h768|-t|-f2" "$(starts)"
}

# The player's wineserver and programs end with the case.
after_case() {
    if [ "${#as_player[@]}" -gt 0 ]; then
        timeout 30 "${as_player[@]}" wineserver -k </dev/null >/dev/null 2>&1 || true
        timeout 30 "${as_player[@]}" wineserver -w </dev/null >/dev/null 2>&1 || true
    fi
}

# A player whose user folder's name the code page lacks (C:\users\Иван on 1252) and who may not
# write the game folder: the settings go to the copy in that folder's VirtualStore, and the next
# run reads it.
case_cyrillic_user_folder_as_a_player() {
    start_player_wine
    local local_app_data='C:\users\Иван\AppData\Local'
    set_player_local_app_data "$local_app_data"
    local copy
    copy=$work/player/prefix/drive_c/users/Иван/AppData/Local/VirtualStore$(realpath "$game")/launcher.ini
    local saved=$'2\r\n0\r\n2\r\n4\r\nMy Quorbel Server\r\n\r\n'

    save_windowed_to_copy_then_start_game "$copy" "$saved"
    expect_bytes "the copy" "$saved" "$copy"
    expect_no_file
}

# A player who may not write a deep game folder, 226 characters as Windows names it: the path of
# the copy in the VirtualStore is longer than MAX_PATH, and the copy is written and read all the
# same.
case_deep_game_folder_as_a_player() {
    local deep=$work/games
    while [ $((${#deep} + 51)) -lt 222 ]; do deep=$deep/$(printf 'd%.0s' $(seq 50)); done
    deep=$deep/$(printf 'q%.0s' $(seq $((224 - ${#deep} - 1))))
    mkdir -p "$(dirname "$deep")"
    mv "$game" "$deep"
    game=$deep
    start_player_wine
    local windows_folder
    windows_folder=$(timeout "$LIMIT" "${as_player[@]}" winepath -w "$game" 2>/dev/null)
    expect_eq "the game folder's length" 226 "${#windows_folder}"
    set_player_local_app_data 'C:\users\player\AppData\Local'
    local copy
    copy=$work/player/prefix/drive_c/users/player/AppData/Local/VirtualStore$(realpath "$game")/launcher.ini
    local saved=$'2\r\n0\r\n2\r\n4\r\nMy Quorbel Server\r\n\r\n'

    save_windowed_to_copy_then_start_game "$copy" "$saved"
}

# A game folder that the player may not write (here a read-only mount, which refuses root too, as
# Program Files refuses a standard user): the settings go to the player's copy in the prefix's
# VirtualStore, the game folder's launcher.ini stays as shipped, and the next run reads the copy.
case_read_only_folder_saves_a_copy() {
    local shipped=$'5\r\n1\r\n2\r\n4\r\nShipped Server\r\n\r\n' local_app_data copy
    local saved=$'5\r\n0\r\n2\r\n4\r\nShipped Server\r\n\r\n'
    printf '%s' "$shipped" >"$game/launcher.ini"
    mkdir -p "$work/starts"
    mount_game_read_only || return 0
    # The stand-in game records its starts in a writable folder mounted inside.
    mount --bind "$work/starts" "$game/bin/starts" || fail "the starts folder could not be mounted"
    mounts=("$game/bin/starts" "$game")
    local_app_data=$(ls -d "$WINEPREFIX"/drive_c/users/*/AppData/Local | grep -v '/Public/' | head -n1)
    [ -n "$local_app_data" ] || fail "the prefix has no AppData\\Local"
    copy=$local_app_data/VirtualStore$(realpath "$game")/launcher.ini

    open_window
    click "${WINDOWED_RADIO[@]}"
    close_saves "$shipped"
    [ -f "$copy" ] || fail "no copy in the VirtualStore: $(find "$local_app_data" -name launcher.ini)"
    expect_bytes "the copy" "$saved" "$copy"

    start_launcher
    enter_starts_game "-w1280|-h720|-t|-f2" "$shipped"
    wait_games_ended
    expect_eq "starts" "-w1280|-h720|-t|-f2" "$(starts)"
    expect_bytes "the copy" "$saved" "$copy"
}

# Tab reaches the checked radio button, "Fullscreen"; Left and Up move the choice to "Windowed" and
# stay there, at the group's first button, as in the Linux window (no wrap-around); Shift+Tab
# goes back from it to "Start the game". The next run starts on "Windowed", where Right and Down
# move to "Fullscreen" and stay there.
case_arrow_keys_move_the_radio_choice() {
    open_window
    xdo key --delay 50 Tab Tab Tab Left Up shift+Tab shift+Tab shift+Tab Return
    expect_exit 0
    wait_starts 1
    expect_eq "game" "-w1024|-h768|-t|-f2" "$(starts)"
    expect_file $'2\r\n0\r\n2\r\n4\r\nMy Quorbel Server\r\n\r\n'

    open_window
    xdo key --delay 50 Tab Tab Tab Right Down shift+Tab shift+Tab shift+Tab Return
    expect_exit 0
    wait_starts 2
    expect_eq "games" "-w1024|-h768|-t|-f2"$'\n'"-w1024|-h768|-f2" "$(starts)"
    expect_file "$DEFAULTS"
}

# Answers the error box while the launcher stays, and gives the main window the focus again.
dismiss_box() {
    answer_box
    still_running
    focus "$main"
}

# On code page 1252 (Wine's for this locale), characters that it lacks are refused where they come
# in, each time with an error box, and the field keeps its text: a pasted name with Cyrillic and
# Japanese letters, a pasted password with Cyrillic ones. Western letters and the euro sign are
# taken, and reach the server and launcher.ini as 1252's bytes.
case_code_page_1252_refuses_what_it_lacks() {
    open_window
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
    close_saves $'2\r\n1\r\n2\r\n4\r\nCaf\xe9 \x80\r\n\r\n'
}

# Presses a key until an error box shows: Wine may drop a key of a layout set just before it
# started (a press that meets the box is refused without one).
press_until_box() {
    xdo key "$1"
    local deadline=$((SECONDS + 2))
    until windows_of_kind box >/dev/null; do
        [ "$SECONDS" -lt "$deadline" ] || return 1
        nap
    done
}

# A Cyrillic letter typed on a Russian keyboard on code page 1252 reaches the field as itself (not as
# the "?" of an ANSI message), and is refused there with an error box; the name stays as it was.
case_code_page_1252_refuses_a_typed_letter() {
    # Wine reads the keyboard's layout when it starts.
    setxkbmap -layout ru || fail "the keyboard layout could not be set"
    open_window
    click "${SERVER_TAB[@]}"
    click "${NAME_EDIT[@]}"
    xdo key --clearmodifiers End
    wait_for "no box refused the letter" press_until_box Cyrillic_de
    dismiss_box
    click "${START_BUTTON[@]}"
    wait_starts 1
    expect_eq "server" "-d|-c4|-nMy Quorbel Server" "$(starts)"
    close_saves "$DEFAULTS"
}

# On code page 932 (a Japanese system), a Japanese name and password are taken and reach the
# server whole and launcher.ini as 932's bytes; a Western accent, which 932 lacks, is refused.
case_code_page_932_keeps_japanese() {
    open_window LC_ALL=ja_JP.UTF-8
    click "${SERVER_TAB[@]}"
    paste_into "${NAME_EDIT[@]}" 'café'
    dismiss_box
    paste_into "${NAME_EDIT[@]}" '東京 アリーナ'
    paste_into "${PASSWORD_EDIT[@]}" 'パス'
    click "${START_BUTTON[@]}"
    wait_starts 1
    expect_eq "server" "-d|-c4|-n東京 アリーナ|-pパス" "$(starts)"
    close_saves $'2\r\n1\r\n2\r\n4\r\n\x93\x8c\x8b\x9e \x83A\x83\x8a\x81[\x83i\r\n\r\n'
}

# On code page 932 the second byte of ソ, 表, 能 and 十 is 0x5C, a backslash's byte: a name and a
# password ending in them start the server byte for byte, as the game's runtime splits the line by
# the code page's characters; a real backslash at the end of the name is still refused.
case_code_page_932_second_byte_backslash() {
    open_window LC_ALL=ja_JP.UTF-8
    click "${SERVER_TAB[@]}"
    paste_into "${NAME_EDIT[@]}" 'アリーナ ソ'
    paste_into "${PASSWORD_EDIT[@]}" '表能十'
    click "${START_BUTTON[@]}"
    wait_starts 1
    expect_eq "server" "-d|-c4|-nアリーナ ソ|-p表能十" "$(starts)"
    expect_eq "the server's GetCommandLineA" \
        $'bin/quorbel.exe -d -c4 -n"\x83A\x83\x8a\x81[\x83i \x83\\" -p"\x95\\\x94\\\x8f\\"' \
        "$(cat "$game"/bin/starts/*.ansi)"
    # A backslash typed after the name's ソ is one.
    click "${NAME_EDIT[@]}"
    xdo key --clearmodifiers End backslash
    click "${START_BUTTON[@]}"
    find_window box >/dev/null
    dismiss_box
    expect_eq "servers" "-d|-c4|-nアリーナ ソ|-p表能十" "$(starts)"
    close_saves $'2\r\n1\r\n2\r\n4\r\n\x83A\x83\x8a\x81[\x83i \x83\\\\\r\n\r\n'
}

# On code page 932, bytes that it has no text for (E9 alone, shown as "・") stay as they were in
# the fields that the player leaves alone; the field that the player changes is saved as typed.
case_code_page_932_keeps_bytes_of_fields_left_alone() {
    printf '2\r\n1\r\n2\r\n4\r\nArena \xe9\r\n\r\n' >"$game/launcher.ini"
    open_window LC_ALL=ja_JP.UTF-8
    close_saves $'2\r\n1\r\n2\r\n4\r\nArena \xe9\r\n\r\n'
    open_window LC_ALL=ja_JP.UTF-8
    click "${SERVER_TAB[@]}"
    type_into "${PLAYERS_EDIT[@]}" 8
    close_saves $'2\r\n1\r\n2\r\n8\r\nArena \xe9\r\n\r\n'
}

# The game folder as the argument, as a shortcut passes it, from another folder and with the
# launcher lying elsewhere: launcher.ini is read and saved there and the game starts there.
case_folder_argument() {
    local folder="$work/My Games/Quorbel ü"
    mkdir -p "$work/My Games" "$work/tools" "$work/elsewhere"
    mv "$game" "$folder"
    game=$folder
    mv "$game/quorbel-launcher.exe" "$work/tools/"
    printf '5\r\n0\r\n2\r\n4\r\nMy Quorbel Server\r\n\r\n' >"$game/launcher.ini"
    local windows_folder
    windows_folder=$(timeout "$LIMIT" winepath -w "$game" 2>/dev/null)
    start_in "$work/elsewhere" wine "$work/tools/quorbel-launcher.exe" "$windows_folder"
    enter_starts_game "-w1280|-h720|-t|-f2" $'5\r\n0\r\n2\r\n4\r\nMy Quorbel Server\r\n\r\n'
    expect_eq "the game's current folder" "$windows_folder" "$(record_fields 3 3)"
    expect_eq "files where it was started" "" "$(ls -A "$work/elsewhere")"
}

# The game folder as the argument, with the launcher lying in the folder of another game that has
# its own bin\quorbel.exe: the named folder's game starts, with the line as built, and the other
# one never (Windows' search for a relative program looks in the launcher's folder first).
case_folder_argument_beside_another_game() {
    local other=$work/other
    mkdir -p "$other/bin/starts"
    cp "$standin" "$other/bin/quorbel.exe"
    mv "$game/quorbel-launcher.exe" "$other/"
    local windows_folder
    windows_folder=$(timeout "$LIMIT" winepath -w "$game" 2>/dev/null)
    start_in "$work" wine "$other/quorbel-launcher.exe" "$windows_folder"
    main=$(find_window main)
    focus "$main"
    xdo key Return
    expect_exit 0
    wait_games_ended
    expect_eq "starts of the game beside the launcher" "" "$(ls -A "$other/bin/starts")"
    expect_eq "game arguments" "-w1024|-h768|-f2" "$(starts)"
    expect_eq "command line" "bin/quorbel.exe -w1024 -h768 -f2" "$(command_lines)"
    expect_eq "the game's GetCommandLineA" "bin/quorbel.exe -w1024 -h768 -f2" \
        "$(cat "$game"/bin/starts/*.ansi)"
    expect_file "$DEFAULTS"
}

# Runs the launcher from another folder with the given arguments; a box captioned "Quorbel"
# answers, no launcher window shows, the launcher ends with the given code and nothing is written.
answered_in_a_box() { # exit-code argument...
    local code=$1
    shift
    mkdir -p "$work/elsewhere"
    start_launcher_from "$work/elsewhere" "$@"
    find_window box >/dev/null
    expect_eq "main window after $*" "" "$(visible_windows main)"
    answer_box
    expect_exit "$code"
    expect_no_file
    expect_eq "files where it was started" "" "$(ls -A "$work/elsewhere")"
}

# A missing game folder ends the launcher with 2.
case_missing_folder() { answered_in_a_box 2 'C:\No Such Games\Quorbel'; }

# --help answers with the exit code 0, an unknown option with 2.
case_help_in_a_box() { answered_in_a_box 0 --help; }
case_unknown_option() { answered_in_a_box 2 --bogus; }

run_case "$@"
