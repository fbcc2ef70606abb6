#!/usr/bin/env bash
# Start-up speed and memory of the launcher beside a minimal Qt Widgets window (240 by 165,
# frameless, one button), both under one Xvfb in one run. For each program: the median time from
# the start of the process to its first painted frame, and the median peak resident memory, and
# the same for the launcher on a desktop without a keyring (no keyring service on the session
# bus: the launcher asks, is told that there is none, and shows the window without a password),
# which shows what reading the password before the window costs; then
# the instructions from the start of the process to its first painted frame, counted by callgrind
# (valgrind), all threads and the main thread alone, which do not wander with the machine's load.
#
# Beside them, the launcher's peers (bench/startup/), which read the same password before their
# window shows as the launcher does: a one-button window and a window of the launcher's seventeen
# controls from stock Qt widgets, each reading it through libsecret's lookup and through
# QtKeychain, and the seventeen controls without a keyring; each figure with the ratio of the
# launcher's to it (below 1: the launcher paints first). Peers whose library was not found when
# building are left out.
#
#   bench/startup.sh [runs] [counted runs]   (default 15 timed runs of each, alternating, and 3
#                                             counted runs of each; 0 counted runs skips them)
#
# Runs in a private D-Bus session with a throwaway keyring, like the tests, holding a password
# that the launcher fetches at start as it does for a player. It builds the launcher and the
# benchmarks first, in a build folder configured with the tests (scripts/test.sh, or BUILD_TESTING
# on; BUILD_DIR names another folder than build/).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$top/build}
if [ "${1:-}" != "--on-display" ]; then
    cmake --build "$build" --target quorbel-launcher benchmarks >/dev/null
    exec "$top/scripts/private-session.sh" "$top/scripts/with-xvfb.sh" 1024x768 "$0" --on-display "$@"
fi
runs=${2:-15}
counted_runs=${3:-3}

launcher=$build/app/quorbel-launcher
baseline=$build/bench/startup/minimal-window
peers=$build/bench/startup
plugins=$build/bench/startup/plugins
for f in "$launcher" "$baseline" "$peers/stock-form" "$plugins/generic/libfirstpaint.so"; do
    [ -e "$f" ] || { echo "missing $f: build first" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# No program, nor the keyring's tool, may keep the benchmark waiting: each start is given this
# long (seconds) before it counts as hung.
limit=60

# A game folder as a player has it: the six lines of a typical run, the password in the keyring.
game=$work/game
mkdir -p "$game/bin"
printf '5\r\n0\r\n2\r\n4\r\nMy Quorbel Server\r\n\r\n' >"$game/launcher.ini"
printf '#!/bin/sh\n' >"$game/bin/quorbel.exe"
chmod +x "$game/bin/quorbel.exe"
# The empty sixth line sends the launcher to the keyring for the password; one is stored there as
# the launcher stores it, with the schema name that its lookup matches as well. The libsecret
# peers look it up by the same attributes; QtKeychain keeps the same password under attributes
# of its own (user, server and type, as its libsecret backend writes them).
printf 'hunter2' | timeout "$limit" secret-tool store --label='Quorbel Launcher server password' \
    xdg:schema org.quorbel.Launcher.ServerPassword service 'Quorbel Launcher' key 'server password'
printf 'hunter2' | timeout "$limit" secret-tool store --label='Quorbel Launcher/server password' \
    xdg:schema org.qt.keychain user 'server password' server 'Quorbel Launcher' type plaintext

# The keyring's bus name that the launcher asks for on a desktop without a keyring: one that no
# program owns.
no_keyring=org.quorbel.Bench.NoKeyring

# The programs, in the order of the table: a name, and the command line (after an optional
# SECRET_SERVICE_BUS_NAME=... for the keyring's bus name, else the desktop's).
names=()
commands=()
program() {
    names+=("$1")
    shift
    commands+=("$(printf '%s\x1f' "$@")")
}
program "minimal window" "$baseline"
program "launcher" "$launcher"
program "launcher, no keyring" "SECRET_SERVICE_BUS_NAME=$no_keyring" "$launcher"
if [ -x "$peers/libsecret-peer" ]; then
    program "one button, libsecret" "$peers/libsecret-peer" one-button
    program "17 controls, libsecret" "$peers/libsecret-peer" form
else
    echo "libsecret peers: not built (libsecret-1-dev was not found)"
fi
if [ -x "$peers/qtkeychain-peer" ]; then
    program "one button, QtKeychain" "$peers/qtkeychain-peer" one-button
    program "17 controls, QtKeychain" "$peers/qtkeychain-peer" form
else
    echo "QtKeychain peers: not built (qtkeychain-qt6-dev was not found)"
fi
program "17 controls, no keyring" "$peers/stock-form"

# Runs program number $1 of the table in the game folder, with the plugin's variables and those
# of the array `extra` in its environment, and the rest of the arguments (timeout, valgrind)
# before its command line.
extra=()
start() {
    local index=$1
    shift
    local -a command
    IFS=$'\x1f' read -r -a command <<<"${commands[$index]}"
    local -a environment=(QT_PLUGIN_PATH="$plugins" QT_QPA_GENERIC_PLUGINS=firstpaint "${extra[@]}")
    if [[ ${command[0]} == SECRET_SERVICE_BUS_NAME=* ]]; then
        environment+=("${command[0]}")
        command=("${command[@]:1}")
    fi
    (cd "$game" && exec env "${environment[@]}" "$@" "${command[@]}")
}

# One start of program number $1; prints "microseconds kilobytes".
measure() {
    local report=$work/report
    rm -f "$report"
    local t0
    t0=$(date +%s%N)
    extra=(FIRSTPAINT_REPORT="$report")
    start "$1" timeout -k 5 "$limit" 2>/dev/null || true
    local painted kb
    if ! read -r painted kb <"$report" 2>/dev/null; then
        echo "${names[$1]}: no first paint within ${limit} s" >&2
        exit 1
    fi
    echo "$(((painted - t0) / 1000)) $kb"
}

median() { sort -n | awk '{v[NR]=$1} END {print (NR%2 ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2)}'; }

count_programs=${#names[@]}
for i in $(seq 0 $((count_programs - 1))); do
    measure "$i" >/dev/null # warm the caches for each
    : >"$work/times-$i"
done
# Alternating: each round starts every program once, each round from the next one in the table,
# so that no program always follows the same other one.
for round in $(seq "$runs"); do
    for k in $(seq 0 $((count_programs - 1))); do
        i=$(((round + k) % count_programs))
        measure "$i" >>"$work/times-$i"
    done
done

# Columns: name, first paint (microseconds), peak memory (kB).
for i in $(seq 0 $((count_programs - 1))); do
    printf '%s\t%s\t%s\n' "${names[$i]}" "$(cut -d' ' -f1 "$work/times-$i" | median)" \
        "$(cut -d' ' -f2 "$work/times-$i" | median)"
done >"$work/medians"

awk -F'\t' -v runs="$runs" '
    {name[NR] = $1; time[NR] = $2; mem[NR] = $3}
    END {
        printf "runs of each: %d, alternating\n", runs
        printf "%-24s %14s %14s\n", "", "first paint", "peak memory"
        printf "%-24s %11.1f ms %11.1f MB\n", name[1], time[1] / 1000, mem[1] / 1024
        printf "%-24s %11.1f ms %11.1f MB\n", name[2], time[2] / 1000, mem[2] / 1024
        printf "%-24s %14.2f %14.2f\n", "ratio", time[2] / time[1], mem[2] / mem[1]
        printf "%-24s %11.1f ms %11.1f MB\n", name[3], time[3] / 1000, mem[3] / 1024
        printf "%-24s %14.2f %14.2f\n", "ratio", time[3] / time[1], mem[3] / mem[1]
        if (NR > 3) {
            printf "\npeers, and the launcher'"'"'s figure divided by theirs\n"
            printf "%-24s %14s %14s %14s %14s\n", "", "first paint", "peak memory", \
                "launcher/peer", "memory"
            for (i = 4; i <= NR; i++)
                printf "%-24s %11.1f ms %11.1f MB %14.2f %14.2f\n", name[i], time[i] / 1000,
                    mem[i] / 1024, time[2] / time[i], mem[2] / mem[i]
        }
    }' "$work/medians"

[ "$counted_runs" -gt 0 ] || exit 0
if ! command -v valgrind >/dev/null; then
    echo "instructions: not counted (valgrind is not installed)"
    exit 0
fi

# One start of program number $1 under callgrind, ended by the plugin at its first paint; prints
# "all threads, main thread, longest other thread" in instructions. Each thread is counted in a
# file of its own, the main thread's first. Where the main thread waits for another thread's work,
# the longest other thread shows what it waits for (valgrind gives a thread that has ended its
# number again, so a short thread started later may add to its count).
count() {
    local out=$work/counts
    rm -rf "$out"
    mkdir "$out"
    extra=(FIRSTPAINT_EXIT=paint)
    start "$1" timeout -k 5 $((limit * 5)) valgrind --tool=callgrind --separate-threads=yes \
        --callgrind-out-file="$out/callgrind.out" >/dev/null 2>&1 || true
    local files=("$out"/callgrind.out-*)
    [ -e "${files[0]}" ] || { echo "callgrind wrote no counts for ${names[$1]}" >&2; exit 1; }
    awk '/^(summary|totals):/ {n[FILENAME] = $2}
         END {for (f in n) {all += n[f]; if (f ~ /-01$/) main = n[f]; else if (n[f] > other) other = n[f]}
              print all, main, other + 0}' "${files[@]}"
}

# The launcher on a desktop without a keyring is not counted: its instructions wait on no keyring.
counted=()
for i in $(seq 0 $((count_programs - 1))); do
    [ "${names[$i]}" = "launcher, no keyring" ] || counted+=("$i")
    : >"$work/counts-$i"
done
for _ in $(seq "$counted_runs"); do
    for i in "${counted[@]}"; do
        count "$i" >>"$work/counts-$i"
    done
done
for i in "${counted[@]}"; do
    printf '%s\t%s\t%s\t%s\n' "${names[$i]}" "$(cut -d' ' -f1 "$work/counts-$i" | median)" \
        "$(cut -d' ' -f2 "$work/counts-$i" | median)" "$(cut -d' ' -f3 "$work/counts-$i" | median)"
done >"$work/count-medians"

awk -F'\t' -v runs="$counted_runs" '
    {name[NR] = $1; all[NR] = $2; main[NR] = $3; other[NR] = $4}
    END {
        printf "\ninstructions to the first paint (callgrind), counted runs of each: %d\n", runs
        printf "%-24s %14s %14s %14s\n", "", "all threads", "main thread", "longest other"
        for (i = 1; i <= NR; i++) {
            printf "%-24s %12.2f M %12.2f M %12.2f M\n", name[i], all[i] / 1e6, main[i] / 1e6,
                other[i] / 1e6
            if (i == 2) {
                printf "%-24s %12.2f M %12.2f M\n", "difference", (all[2] - all[1]) / 1e6,
                    (main[2] - main[1]) / 1e6
                printf "%-24s %14.3f %14.3f\n", "ratio", all[2] / all[1], main[2] / main[1]
            }
        }
    }' "$work/count-medians"
