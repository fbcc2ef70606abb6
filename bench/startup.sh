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
#   bench/startup.sh [runs] [counted runs]   (default 15 timed runs of each, alternating, and 3
#                                             counted runs of each; 0 counted runs skips them)
#
# Runs in a private D-Bus session with a throwaway keyring, like the tests, holding a password
# that the launcher fetches at start as it does for a player. Build first with the tests and
# benchmarks (scripts/test.sh, or a build with BUILD_TESTING on).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$top/build}
if [ "${1:-}" != "--on-display" ]; then
    exec "$top/scripts/private-session.sh" "$top/scripts/with-xvfb.sh" 1024x768 "$0" --on-display "$@"
fi
runs=${2:-15}
counted_runs=${3:-3}

launcher=$build/app/quorbel-launcher
baseline=$build/bench/startup/minimal-window
plugins=$build/bench/startup/plugins
for f in "$launcher" "$baseline" "$plugins/generic/libfirstpaint.so"; do
    [ -e "$f" ] || { echo "missing $f: build first" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A game folder as a player has it: the six lines of a typical run, the password in the keyring.
game=$work/game
mkdir -p "$game/bin"
printf '5\r\n0\r\n2\r\n4\r\nMy Quorbel Server\r\n\r\n' >"$game/launcher.ini"
printf '#!/bin/sh\n' >"$game/bin/quorbel.exe"
chmod +x "$game/bin/quorbel.exe"
# The empty sixth line sends the launcher to the keyring for the password; one is stored there as
# the launcher stores it, with the schema name that its lookup matches as well.
printf 'hunter2' | secret-tool store --label='Quorbel Launcher server password' \
    xdg:schema org.quorbel.Launcher.ServerPassword service 'Quorbel Launcher' key 'server password'

# The keyring's bus name that the launcher asks for on a desktop without a keyring: one that no
# program owns.
no_keyring=org.quorbel.Bench.NoKeyring

# One start of a program in the game folder, with the keyring's bus name given second (else the
# desktop's); prints "milliseconds kilobytes".
measure() {
    local report=$work/report
    rm -f "$report"
    local t0
    t0=$(date +%s%N)
    (cd "$game" && if [ -n "${2:-}" ]; then export SECRET_SERVICE_BUS_NAME=$2; fi &&
        QT_PLUGIN_PATH=$plugins QT_QPA_GENERIC_PLUGINS=firstpaint \
        FIRSTPAINT_REPORT=$report exec "$1") 2>/dev/null
    local painted kb
    read -r painted kb <"$report"
    echo "$(((painted - t0) / 1000)) $kb"
}

median() { sort -n | awk '{v[NR]=$1} END {print (NR%2 ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2)}'; }

measure "$baseline" >/dev/null # warm the caches for both
measure "$launcher" >/dev/null
: >"$work/launcher"
: >"$work/baseline"
: >"$work/no-keyring"
for _ in $(seq "$runs"); do
    measure "$baseline" >>"$work/baseline"
    measure "$launcher" >>"$work/launcher"
    measure "$launcher" "$no_keyring" >>"$work/no-keyring"
done

b_time=$(cut -d' ' -f1 "$work/baseline" | median)
b_mem=$(cut -d' ' -f2 "$work/baseline" | median)
l_time=$(cut -d' ' -f1 "$work/launcher" | median)
l_mem=$(cut -d' ' -f2 "$work/launcher" | median)
n_time=$(cut -d' ' -f1 "$work/no-keyring" | median)
n_mem=$(cut -d' ' -f2 "$work/no-keyring" | median)

awk -v runs="$runs" -v bt="$b_time" -v bm="$b_mem" -v lt="$l_time" -v lm="$l_mem" \
    -v nt="$n_time" -v nm="$n_mem" 'BEGIN {
    printf "runs of each: %d\n", runs
    printf "%-22s %14s %14s\n", "", "first paint", "peak memory"
    printf "%-22s %11.1f ms %11.1f MB\n", "minimal window", bt / 1000, bm / 1024
    printf "%-22s %11.1f ms %11.1f MB\n", "launcher", lt / 1000, lm / 1024
    printf "%-22s %14.2f %14.2f\n", "ratio", lt / bt, lm / bm
    printf "%-22s %11.1f ms %11.1f MB\n", "launcher, no keyring", nt / 1000, nm / 1024
    printf "%-22s %14.2f %14.2f\n", "ratio", nt / bt, nm / bm
}'

[ "$counted_runs" -gt 0 ] || exit 0
if ! command -v valgrind >/dev/null; then
    echo "instructions: not counted (valgrind is not installed)"
    exit 0
fi

# One start of a program under callgrind, ended by the plugin at its first paint; prints "all
# threads, main thread, longest other thread" in instructions. Each thread is counted in a file
# of its own, the main thread's first. Where the main thread waits for another thread's work, the
# longest other thread shows what it waits for (valgrind gives a thread that has ended its number
# again, so a short thread started later may add to its count).
count() {
    local out=$work/counts
    rm -rf "$out"
    mkdir "$out"
    (cd "$game" && QT_PLUGIN_PATH=$plugins QT_QPA_GENERIC_PLUGINS=firstpaint FIRSTPAINT_EXIT=paint \
        exec valgrind --tool=callgrind --separate-threads=yes \
        --callgrind-out-file="$out/callgrind.out" "$1") >/dev/null 2>&1
    local files=("$out"/callgrind.out-*)
    [ -e "${files[0]}" ] || { echo "callgrind wrote no counts for $1" >&2; exit 1; }
    awk '/^(summary|totals):/ {n[FILENAME] = $2}
         END {for (f in n) {all += n[f]; if (f ~ /-01$/) main = n[f]; else if (n[f] > other) other = n[f]}
              print all, main, other + 0}' "${files[@]}"
}

: >"$work/baseline.counts"
: >"$work/launcher.counts"
for _ in $(seq "$counted_runs"); do
    count "$baseline" >>"$work/baseline.counts"
    count "$launcher" >>"$work/launcher.counts"
done
b_all=$(cut -d' ' -f1 "$work/baseline.counts" | median)
b_main=$(cut -d' ' -f2 "$work/baseline.counts" | median)
l_all=$(cut -d' ' -f1 "$work/launcher.counts" | median)
l_main=$(cut -d' ' -f2 "$work/launcher.counts" | median)
b_other=$(cut -d' ' -f3 "$work/baseline.counts" | median)
l_other=$(cut -d' ' -f3 "$work/launcher.counts" | median)

awk -v runs="$counted_runs" -v ba="$b_all" -v bm="$b_main" -v bo="$b_other" -v la="$l_all" \
    -v lm="$l_main" -v lo="$l_other" 'BEGIN {
    printf "\ninstructions to the first paint (callgrind), counted runs of each: %d\n", runs
    printf "%-16s %14s %14s %14s\n", "", "all threads", "main thread", "longest other"
    printf "%-16s %12.2f M %12.2f M %12.2f M\n", "minimal window", ba / 1e6, bm / 1e6, bo / 1e6
    printf "%-16s %12.2f M %12.2f M %12.2f M\n", "launcher", la / 1e6, lm / 1e6, lo / 1e6
    printf "%-16s %12.2f M %12.2f M\n", "difference", (la - ba) / 1e6, (lm - bm) / 1e6
    printf "%-16s %14.3f %14.3f\n", "ratio", la / ba, lm / bm
}'
