# The end-to-end harness: what every end-to-end script (tests/x11, tests/win32) and the screenshot
# scripts share. Such a script says which launcher it works, sources this file, writes its cases as
# functions and ends with `run_case "$@"`:
#
#   LAUNCHER_KIND=linux    the Linux program quorbel-launcher, or
#   LAUNCHER_KIND=windows  quorbel-launcher.exe under Wine, copied into the game folder
#   source "$(dirname "$0")/../e2e/harness.sh"
#   case_typical_run() { ... }
#   run_case "$@"
#
# A case is a function whose line starts with "case_<name>()"; tests/e2e/EndToEndCases.cmake finds
# the cases by that rule and makes each one the ctest test <group>.<name>. Its command line:
#
#   SCRIPT CASE LAUNCHER [STANDIN [PREFIX]]  runs one case
#   SCRIPT --make-prefix DIR                 makes the Wine prefix that the cases copy
#   KEEP_WORK=1 ...                          keeps the case's folder for a look
#
# STANDIN is the Windows stand-in game (tests/support/windows/StandInGame.cpp); without it the game
# is a shell stand-in. With PREFIX the case runs Wine in a copy of that prefix, with a wineserver of
# its own. Each case runs alone: in a private session (scripts/private-session.sh: its own home,
# session bus and, for the Linux launcher, keyring), on a 1024 by 768 Xvfb of its own, in a
# temporary game folder. So the cases run side by side.
#
# Written in bash rather than Python with python3-xlib: the cases are mostly processes, files,
# signals, mounts, another user (setpriv), session buses and Wine, each a command that a developer
# can run again by hand, and the X side is a few xdotool calls. In Python each of those would be a
# subprocess call, and the cases would be rewritten rather than moved.
#
# Every wait has one limit, LIMIT, generous enough for Wine on a loaded machine; a case waits on
# conditions, never on a fixed time.

here=$(cd "$(dirname "$0")" && pwd)
self=$here/$(basename "$0")
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
scripts=$top/scripts

readonly LIMIT=60

# Window coordinates of the controls that the cases work.
readonly START_BUTTON=(177 136) # "Start the game", and "Start the server" on the other page
readonly CLOSE_BUTTON=(91 136)
readonly GAME_TAB=(50 18)
readonly SERVER_TAB=(140 18)
readonly NAME_EDIT=(144 49)
readonly PASSWORD_EDIT=(144 76)
readonly PLAYERS_EDIT=(144 103)
readonly WINDOWED_RADIO=(40 107)

readonly DEFAULTS=$'2\r\n1\r\n2\r\n4\r\nMy Quorbel Server\r\n\r\n'

name=
pid=
work=
game=
main=
helpers=() # the ids of the processes that a case starts beside the launcher
mounts=()  # what a case mounted, the innermost first

fail() {
    echo "FAIL ($name): $*" >&2
    if [ -n "$pid" ]; then
        if kill -0 "$pid" 2>/dev/null; then
            echo "the launcher runs" >&2
        else
            local code=0
            wait "$pid" 2>/dev/null || code=$?
            echo "the launcher has ended with exit code $code" >&2
        fi
    fi
    if [ -s "${work:-}/stderr" ]; then
        echo "the launcher said:" >&2
        cat "$work/stderr" >&2
    fi
    describe_windows >&2
    describe_processes >&2
    exit 1
}

# The processes that carry the case's mark (see games_running), for a failure's report.
describe_processes() {
    [ -n "${work:-}" ] || return 0
    local environ found=()
    for environ in /proc/[0-9]*/environ; do
        if tr '\0' '\n' 2>/dev/null <"$environ" | grep -qxF "QUORBEL_E2E_WORK=$work"; then
            found+=("$(basename "${environ%/environ}")")
        fi
    done
    [ "${#found[@]}" -gt 0 ] || return 0
    echo "the case's processes:"
    ps -o pid=,stat=,etime=,comm= -p "$(IFS=,; echo "${found[*]}")" 2>/dev/null | sed 's/^/  /' || true
}

# The display's visible windows, for a failure's report: id, size and place, owner, title.
describe_windows() {
    [ -n "${DISPLAY:-}" ] || return 0
    local w
    echo "visible windows:"
    for w in $(timeout 5 xdotool search --onlyvisible --name '' 2>/dev/null || true); do
        printf '  %s %s pid %s "%s"\n' "$w" \
            "$(timeout 5 xdotool getwindowgeometry "$w" 2>/dev/null | awk '/Geometry/ {g=$2} /Position/ {p=$2} END {print g "+" p}')" \
            "$(timeout 5 xdotool getwindowpid "$w" 2>/dev/null || echo -)" \
            "$(timeout 5 xdotool getwindowname "$w" 2>/dev/null || true)"
    done
}

stop_wine() {
    timeout 30 wineserver -k </dev/null >/dev/null 2>&1 || true
    timeout 30 wineserver -w </dev/null >/dev/null 2>&1 || true
}

cleanup() {
    if [ -n "$pid" ]; then { kill -9 "$pid" && wait "$pid"; } 2>/dev/null || true; fi
    local helper mount
    for helper in "${helpers[@]}"; do
        kill "$helper" 2>/dev/null || true
        wait "$helper" 2>/dev/null || true
    done
    for mount in "${mounts[@]}"; do umount -l "$mount" 2>/dev/null || true; done
    if declare -F after_case >/dev/null; then after_case; fi
    # Only the case's own Wine: the session that runs the cases may have a prefix of its own.
    if [ -n "$work" ] && [ "${WINEPREFIX:-}" = "$work/prefix" ]; then stop_wine; fi
    if [ -n "$work" ] && [ -z "${KEEP_WORK:-}" ]; then rm -rf "$work"; fi
}

# xdotool, given up after the limit.
xdo() { timeout "$LIMIT" xdotool "$@"; }

# The pause between two looks at a condition: a read with a time limit from a FIFO that never
# gets a line (run_case opens it), which costs no process, as sleep does at every look.
never=
nap() {
    if [ -n "$never" ]; then
        read -r -t 0.1 -u "$never" || true
    else
        sleep 0.1
    fi
}

# Runs a command until it succeeds; the case fails with the message after the limit.
wait_for() { # message command...
    local message=$1 deadline=$((SECONDS + LIMIT))
    shift
    until "$@"; do
        [ "$SECONDS" -lt "$deadline" ] || fail "$message"
        nap
    done
}

expect_eq() { # what expected actual
    [ "$2" = "$3" ] || fail "$1: expected [$2], got [$3]"
}

file_bytes() { od -An -c "$1" | tr -s ' \n' ' '; }

expect_bytes() { # what expected-bytes file
    [ -f "$3" ] || fail "$1 is missing"
    expect_eq "$1" "$(printf '%s' "$2" | od -An -c | tr -s ' \n' ' ')" "$(file_bytes "$3")"
}

expect_file() { expect_bytes "launcher.ini" "$1" "$game/launcher.ini"; }

expect_no_file() { [ ! -e "$game/launcher.ini" ] || fail "launcher.ini was written"; }

# --- The game folder and the stand-in's records ---------------------------------------------------

# The game folder: bin/quorbel.exe, a stand-in that records each start in bin/starts and ends; and
# for the Windows launcher quorbel-launcher.exe beside it, where the player unpacks it.
make_game() {
    mkdir -p "$game/bin/starts"
    if [ -n "$standin" ]; then
        cp "$standin" "$game/bin/quorbel.exe"
    else
        # The same record as the Windows stand-in's; Linux knows no show state (-1).
        cat >"$game/bin/quorbel.exe" <<'SCRIPT'
#!/bin/sh
record=${0%/*}/starts/$(date +%s%N)-$$
printf '%s\0' $$ -1 "$(pwd -P)" "$0 $*" "$0" "$@" >"$record.tmp" && mv "$record.tmp" "$record.start"
SCRIPT
        chmod +x "$game/bin/quorbel.exe"
    fi
    if [ "$LAUNCHER_KIND" = windows ]; then cp "$launcher" "$game/quorbel-launcher.exe"; fi
}

# The records in bin/starts, one line a start, oldest first: the fields from FIRST (to LAST, or to
# the end) joined by "|". A record is one file, its fields each ended by a NUL byte: 1 the process
# id, 2 the show state asked for (STARTUPINFO's wShowWindow, -1 for none), 3 the current folder,
# 4 the whole command line, 5 the program's name as it saw it, 6 on its arguments.
# Read in the shell itself: the cases look at the records many times while they wait.
record_fields() { # first [last]
    local f fields line IFS='|'
    for f in "$game"/bin/starts/*.start; do
        [ -e "$f" ] || continue
        mapfile -d '' fields <"$f"
        line=${fields[*]:$(($1 - 1)):$((${2:-${#fields[@]}} - $1 + 1))}
        echo "${line//$'\n'/|}"
    done
}

# The recorded starts, each as its arguments joined by "|".
starts() { record_fields 6; }

has_starts() {
    local records=("$game"/bin/starts/*.start) count=0
    [ ! -e "${records[0]}" ] || count=${#records[@]}
    [ "$count" -ge "$1" ]
}

wait_starts() {
    local deadline=$((SECONDS + LIMIT))
    until has_starts "$1"; do
        [ "$SECONDS" -lt "$deadline" ] || fail "expected $1 starts, got: $(starts)"
        nap
    done
}

# Whether a game or server that this case started still runs: a process named after the stand-in
# (Wine names a process after its program) that carries the case's mark in its environment (or,
# under Wine, the case's own prefix). The
# launcher returns from a start only once the program runs, so once the launcher has ended and
# none runs, every start it made is recorded and no start is still to come.
games_running() {
    local comm
    for comm in $(grep -lx quorbel.exe /proc/[0-9]*/comm 2>/dev/null || true); do
        if tr '\0' '\n' 2>/dev/null <"${comm%/comm}/environ" | grep -qxF -e "QUORBEL_E2E_WORK=$work" \
            -e "WINEPREFIX=$work/prefix"; then
            return 0
        fi
    done
    return 1
}

wait_games_ended() { wait_for "a started game still runs" eval '! games_running'; }

# Mounts the game folder read-only, which refuses even root; false, with a note, where this system
# lets no such mount be made.
mount_game_read_only() {
    local reason
    if ! reason=$(mount --bind "$game" "$game" 2>&1); then
        echo "SKIP: this system lets no bind mount be made here: $reason"
        return 1
    fi
    mounts=("$game")
    if ! reason=$(mount -o remount,ro,bind "$game" 2>&1); then
        echo "SKIP: this system lets no read-only mount be made here: $reason"
        return 1
    fi
}

# --- The launcher ---------------------------------------------------------------------------------

# Runs a command in the background in the given folder, its output kept; pid is its id.
start_in() { # folder command...
    local folder=$1
    shift
    (cd "$folder" && exec "$@") >"$work/stdout" 2>"$work/stderr" &
    pid=$!
}

# Runs the launcher in the game folder, as a player starts it there; arguments NAME=VALUE change
# its environment (with -u NAME, env's way, they remove a variable).
start_launcher() {
    if [ "$LAUNCHER_KIND" = windows ]; then
        start_in "$game" env "$@" wine quorbel-launcher.exe
    else
        start_in "$game" env "$@" "$launcher"
    fi
}

# Runs the launcher from the given folder with the given arguments.
start_launcher_from() { # folder argument...
    local folder=$1
    shift
    if [ "$LAUNCHER_KIND" = windows ]; then
        start_in "$folder" wine "$game/quorbel-launcher.exe" "$@"
    else
        start_in "$folder" "$launcher" "$@"
    fi
}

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

# --- Its windows ----------------------------------------------------------------------------------

# Prints the ids of the launcher's visible windows of a kind: "main" the 240 by 165 window, "box"
# an error box (another size, captioned "Quorbel"), "other" any but the main window (a box, a
# hint), "any" all; fails when there is none.
windows_of_kind() {
    local kind=$1 w geometry found=1
    for w in $(xdo search --onlyvisible --pid "$pid" 2>/dev/null || true); do
        geometry=$(xdo getwindowgeometry "$w" 2>/dev/null | awk '/Geometry/ {print $2}')
        [ -n "$geometry" ] || continue
        case $kind in
            main) [ "$geometry" = 240x165 ] ;;
            box) [ "$geometry" != 240x165 ] && [ "$(xdo getwindowname "$w" 2>/dev/null)" = Quorbel ] ;;
            other) [ "$geometry" != 240x165 ] ;;
            *) true ;;
        esac || continue
        echo "$w"
        found=0
    done
    return "$found"
}

# Prints the id of the launcher's visible window of a kind, once there is one.
find_window() {
    local kind=$1 deadline=$((SECONDS + LIMIT)) found
    until found=$(windows_of_kind "$kind"); do
        [ "$SECONDS" -lt "$deadline" ] || fail "no $kind window appeared"
        nap
    done
    head -n1 <<<"$found"
}

# The ids of the launcher's visible windows of a kind, if any.
visible_windows() { windows_of_kind "$1" || true; }

no_box() { expect_eq "windows besides the main one" "" "$(visible_windows other)"; }

# Keyboard focus to a window, as a window manager gives it to the window that opens. Wine's
# unmanaged windows may refuse the wait for the focus; they take the focus all the same.
focus() { xdo windowfocus --sync "$1" 2>/dev/null || xdo windowfocus "$1"; }

window_gone() { ! xdo search --onlyvisible --pid "$pid" 2>/dev/null | grep -qx "$1"; }

# Waits for the error box (or takes the given one), answers it with Enter and waits until it is
# gone.
answer_box() { # [box]
    local box=${1:-}
    [ -n "$box" ] || box=$(find_window box)
    focus "$box"
    xdo key Return
    wait_for "the box stayed after Enter" window_gone "$box"
}

# Starts the launcher by the given command (start_launcher, start_in ...), waits for the box that
# it shows at start, says how long after the start the box showed, and answers it.
answer_box_at_start() { # command...
    local started box
    started=$(date +%s%N)
    "$@"
    box=$(find_window box)
    echo "the box at start after $((($(date +%s%N) - started) / 1000000)) ms"
    answer_box "$box"
}

# --- Mouse, keyboard and clipboard ----------------------------------------------------------------

# xdotool's commands reach the X server in order, and xdotool ends only once the server has taken
# them; so a click lands where the pointer went, and what runs next sees the pointer there. No
# `mousemove --sync` anywhere: it waits for the pointer to move, which it never does when it is
# there already, and then waits more than a second for nothing.
click() { xdo mousemove --window "$main" "$1" "$2" click 1; }

# Selects the whole text of the edit field at x y (a classic Win32 edit field has no Ctrl+A).
select_field() {
    click "$1" "$2"
    xdo key --clearmodifiers Home shift+End
}

type_into() { # x y text: replaces the text of an edit field
    select_field "$1" "$2"
    xdo type --delay 5 -- "$3"
}

# Whether the clipboard holds the bytes of the file.
clipboard_holds() { timeout "$LIMIT" xclip -o -selection clipboard 2>/dev/null | cmp -s - "$1"; }

# Whether the Windows clipboard holds the text of the file, as a Windows program pastes it (Wine
# writes its line breaks as CR LF).
windows_clipboard_holds() {
    timeout "$LIMIT" wine "$session_probe" clipboard </dev/null 2>/dev/null | tr -d '\r' >"$work/pasted"
    tr -d '\r' <"$1" | cmp -s - "$work/pasted"
}

# Puts a text on the clipboard, held by xclip as a program of the desktop would. Under Wine the
# Windows clipboard takes it from X a moment later, in the desktop process: a paste before then
# would paste the text before.
set_clipboard() {
    printf '%s' "$1" >"$work/clipboard"
    xclip -selection clipboard -quiet <"$work/clipboard" >/dev/null 2>&1 &
    helpers+=($!)
    wait_for "the clipboard did not take the text" clipboard_holds "$work/clipboard"
    if [ "$LAUNCHER_KIND" = windows ] && [ -n "$session_probe" ]; then
        wait_for "the Windows clipboard did not take the text" windows_clipboard_holds "$work/clipboard"
    fi
}

# Pastes a text into the edit field at x y, in place of its text.
paste_into() { # x y text
    set_clipboard "$3"
    select_field "$1" "$2"
    xdo key --clearmodifiers ctrl+v
}

# Starts the launcher in the game folder (start_launcher's arguments) and gives its window the
# focus, as a player meets it.
open_window() {
    start_launcher "$@"
    main=$(find_window main)
    focus "$main"
}

# Waits until the launcher has ended and checks its exit code.
expect_exit() { # code
    wait_exit
    expect_eq "exit code" "$1" "$exit_code"
}

# "Close" ends the launcher with 0, and launcher.ini holds these bytes.
close_saves() { # file bytes
    click "${CLOSE_BUTTON[@]}"
    expect_exit 0
    expect_file "$1"
}

# With bin/quorbel.exe missing, Enter shows a box, and the launcher stays and writes nothing; the
# box answered, the main window has the focus again.
enter_without_game() {
    rm "$game/bin/quorbel.exe"
    open_window
    xdo key Return
    find_window box >/dev/null
    still_running
    expect_no_file
    answer_box
    focus "$main"
}

# Enter on the launcher's first focus: the game starts with these arguments, launcher.ini holds
# these bytes, and the launcher ends with 0.
enter_starts_game() { # arguments, file bytes
    main=$(find_window main)
    focus "$main"
    xdo key Return
    expect_exit 0
    wait_starts 1
    expect_eq "game arguments" "$1" "$(starts)"
    expect_file "$2"
}

# --- Session buses ---------------------------------------------------------------------------------

# Whether a name has an owner on the session bus; given a command, dbus-send runs through it
# (player_command's, for a player's bus).
bus_has_owner() { # name [command...]
    local name=$1
    shift
    "$@" timeout 5 dbus-send --session --print-reply --dest=org.freedesktop.DBus \
        /org/freedesktop/DBus org.freedesktop.DBus.NameHasOwner "string:$name" 2>/dev/null |
        grep -q 'boolean true'
}

# --- Pictures -------------------------------------------------------------------------------------

# Waits until the main window's picture has stopped changing, then saves it as the file.
save_window_picture() {
    local previous= current X Y WIDTH HEIGHT
    eval "$(xdo getwindowgeometry --shell "$main")"
    local area=${WIDTH}x$HEIGHT+$X+$Y
    for _ in $(seq 40); do
        current=$(import -window root -crop "$area" +repage ppm:- | md5sum)
        [ "$current" != "$previous" ] || break
        previous=$current
        sleep 0.25
    done
    import -window root -crop "$area" +repage "$1"
    echo "$1"
}

# Saves the main window's two pages as FOLDER/[PREFIX]game-options.png and server-options.png,
# with the pointer resting outside the window, so that no hint and no hover covers them.
shoot_both_pages() { # folder [prefix]
    xdo mousemove --window "$main" 280 205
    save_window_picture "$1/${2:-}game-options.png"
    click "${SERVER_TAB[@]}"
    xdo mousemove --window "$main" 280 205
    save_window_picture "$1/${2:-}server-options.png"
}

# --- Wine -----------------------------------------------------------------------------------------

# The throwaway session's prefix (fonts, classic theme, unmanaged windows), copied out once its
# wineserver has written everything down.
make_prefix() { # folder
    rm -rf "$1"
    exec "$scripts/wine-session.sh" bash -c '
        wineserver -k </dev/null >/dev/null 2>&1 || true
        timeout 30 wineserver -w </dev/null >/dev/null 2>&1 || true
        cp -a "$WINEPREFIX" "$1"' make-prefix "$1"
}

# Wine quiet, without Mono, Gecko or menu entries, and with no session named from outside.
wine_environment() {
    export WINEDEBUG=-all
    export WINEDLLOVERRIDES='mscoree,mshtml=;winemenubuilder.exe=d'
    unset WINEARCH WINESERVER WINELOADER
}

# A prefix and a wineserver of the case's own, warmed up on the case's display, so that Wine's
# background programs (the clipboard's among them) serve this display and nothing is shared. The
# script's function before_wine, if any, runs before the first program; its function after_case,
# if any, runs when the case ends, before Wine is stopped. Its function runs_own_wine, if any,
# says which cases start their Wine themselves (as another user, say): they get none from here.
start_wine() {
    "$scripts/copy-wine-prefix.sh" "$prefix" "$work/prefix"
    export WINEPREFIX=$work/prefix
    wine_environment
    timeout "$LIMIT" wineserver -p </dev/null >/dev/null 2>&1 || fail "the wineserver did not start"
    if declare -F before_wine >/dev/null; then before_wine; fi
    if [ "$LAUNCHER_KIND" = windows ] && [ -n "$session_probe" ]; then
        # The desktop's start is the first program: Wine's background programs start with it.
        start_wine_desktop
    else
        timeout "$LIMIT" wine cmd /c exit 0 </dev/null >/dev/null 2>&1 || fail "Wine did not start"
    fi
    echo "Wine ready after ${SECONDS}s"
}

# Starts Wine's desktop process and waits until it is ready (tests/support/windows/
# WineSessionProbe.cpp). Left to the launcher, the first program that makes a window, it gets ten
# seconds, and on a loaded machine the launcher then ends without a window. Given a command,
# Wine runs through it (the player's, say).
start_wine_desktop() { # [command...]
    timeout "$LIMIT" "$@" wine "$session_probe" desktop "$LIMIT" </dev/null >/dev/null 2>&1 ||
        fail "Wine's desktop process did not get ready"
}

# --- Running a case -------------------------------------------------------------------------------

run_case() {
    if [ "${1:-}" = --make-prefix ] && [ $# -eq 2 ]; then make_prefix "$2"; fi
    if [ $# -lt 2 ] || [ $# -gt 4 ]; then
        echo "usage: $0 CASE LAUNCHER [STANDIN [PREFIX]] | --make-prefix DIR" >&2
        exit 2
    fi
    name=$1
    declare -F "case_$name" >/dev/null || { echo "no such case: $name" >&2; exit 2; }
    # A private session and a display of the case's own, unless this is the run inside them. The
    # Windows launcher keeps its password in Wine's Credential Manager: its session needs no
    # keyring.
    if [ "${QUORBEL_E2E_CASE:-}" != "$name" ]; then
        local session=("$scripts/private-session.sh")
        [ "$LAUNCHER_KIND" != windows ] || session+=(--no-keyring)
        exec env QUORBEL_E2E_CASE="$name" "${session[@]}" \
            "$scripts/with-xvfb.sh" --no-glx "${screen_size:-1024x768}" "$self" "$@"
    fi
    launcher=$(realpath "$2")
    standin=${3:+$(realpath "$3")}
    prefix=${4:+$(realpath "$4")}
    # Beside the Windows stand-in: the probe of Wine's own doings (start_wine_desktop); without
    # the stand-in (the screenshots) there is none, and the launcher starts the desktop itself.
    session_probe=${standin:+$(dirname "$standin")/quorbel-session-probe.exe}
    work=$(mktemp -d)
    game=$work/game
    trap cleanup EXIT
    mkfifo "$work/never"
    exec {never}<>"$work/never"
    # The mark of the programs that this case starts (games_running).
    export QUORBEL_E2E_WORK=$work
    SECONDS=0
    if [ -n "$prefix" ]; then
        if declare -F runs_own_wine >/dev/null && runs_own_wine; then
            # Not the prefix from outside (the Windows tests' session's) for a program that the
            # case starts without naming one, but the case's own, which the clean-up stops.
            export WINEPREFIX=$work/prefix
            wine_environment
        else
            start_wine
        fi
    fi
    make_game
    "case_$name"
    echo "PASS ($name) after ${SECONDS}s"
    exit 0
}
