#!/usr/bin/env bash
# Start-up speed and memory of the Windows launcher beside two baselines of its size (240 by 165):
# a minimal Win32 window with one button, and a window with the launcher's seventeen controls
# built in the plainest way (bench/windows/SameControls.cpp), so that the second ratio says what
# the launcher's own code costs. All under Wine on one Xvfb, in one run: for each program the
# median time from its start to the first drawing into its window, the median peak resident
# memory by then, and the median processor time the program had used by then (all its threads,
# without the wineserver's share), which wanders much less with the machine's load.
#
#   bench/windows-startup.sh [runs]        (default 15 runs of each, in turn)
#
# Runs in a throwaway Wine prefix (scripts/wine-session.sh) whose wineserver is warm before the
# first measured start. It builds the launcher and the baselines first, in the Windows build folder
# (scripts/test.sh configures build-windows; BUILD_DIR names another folder).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$top/build-windows}
if [ "${1:-}" != "--in-session" ]; then
    cmake --build "$build" --target quorbel-launcher benchmarks >/dev/null
    exec "$top/scripts/with-xvfb.sh" 1024x768 "$top/scripts/wine-session.sh" "$0" --in-session "$@"
fi
runs=${2:-15}

launcher=$build/win32/quorbel-launcher.exe
baseline=$build/bench/windows/minimal-window.exe
same=$build/bench/windows/same-controls.exe
for f in "$launcher" "$baseline" "$same"; do
    [ -e "$f" ] || { echo "missing $f: build first" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A game folder as a player has it: the launcher beside bin/, the six lines of a typical run.
game=$work/game
mkdir -p "$game/bin"
# Each program stripped, as the zip carries the launcher: the build keeps its debugging sections,
# which Wine would map with the program.
strip=$(command -v x86_64-w64-mingw32-strip)
"$strip" -o "$game/quorbel-launcher.exe" "$launcher"
"$strip" -o "$game/minimal-window.exe" "$baseline"
"$strip" -o "$game/same-controls.exe" "$same"
printf '5\r\n0\r\n2\r\n4\r\nMy Quorbel Server\r\n\r\n' >"$game/launcher.ini"

measure() { /usr/bin/python3 "$top/bench/windows/first-paint.py" "$game" "$1"; }
median() { sort -n | awk '{v[NR]=$1} END {print (NR%2 ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2)}'; }

measure minimal-window.exe >/dev/null # warm the caches for all three
measure same-controls.exe >/dev/null
measure quorbel-launcher.exe >/dev/null
: >"$work/launcher"
: >"$work/baseline"
: >"$work/same"
for _ in $(seq "$runs"); do
    measure minimal-window.exe >>"$work/baseline"
    measure quorbel-launcher.exe >>"$work/launcher"
    measure same-controls.exe >>"$work/same"
done

b_time=$(cut -d' ' -f1 "$work/baseline" | median)
b_mem=$(cut -d' ' -f2 "$work/baseline" | median)
s_time=$(cut -d' ' -f1 "$work/same" | median)
s_mem=$(cut -d' ' -f2 "$work/same" | median)
l_time=$(cut -d' ' -f1 "$work/launcher" | median)
l_mem=$(cut -d' ' -f2 "$work/launcher" | median)
b_cpu=$(cut -d' ' -f3 "$work/baseline" | median)
s_cpu=$(cut -d' ' -f3 "$work/same" | median)
l_cpu=$(cut -d' ' -f3 "$work/launcher" | median)

awk -v runs="$runs" -v bt="$b_time" -v bm="$b_mem" -v st="$s_time" -v sm="$s_mem" \
    -v lt="$l_time" -v lm="$l_mem" -v bc="$b_cpu" -v sc="$s_cpu" -v lc="$l_cpu" 'BEGIN {
    printf "runs of each: %d (under Wine)\n", runs
    printf "%-22s %14s %14s %14s\n", "", "first paint", "peak memory", "processor"
    printf "%-22s %11.1f ms %11.1f MB %11.1f ms\n", "one-button window", bt, bm / 1024, bc
    printf "%-22s %11.1f ms %11.1f MB %11.1f ms\n", "same controls, plain", st, sm / 1024, sc
    printf "%-22s %11.1f ms %11.1f MB %11.1f ms\n", "launcher", lt, lm / 1024, lc
    printf "%-22s %14.2f %14.2f %14.2f\n", "ratio to one button", lt / bt, lm / bm, lc / bc
    printf "%-22s %14.2f %14.2f %14.2f\n", "ratio to same controls", lt / st, lm / sm, lc / sc
}'
