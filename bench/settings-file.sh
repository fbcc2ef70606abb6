#!/usr/bin/env bash
# Times loading and saving a launcher.ini whose server name is 1, 10 and 100 MiB, beside a plain
# copy (cp) of the same file made in the same run, and prints the ratio of the two; the goal is a
# ratio under 3 at every size. Each figure is the best of five runs of a whole program, process
# start included on both sides, and like the save each copy replaces an existing file of that
# size. The save also flushes the new file to disk before it replaces the old one, which cp does
# not: the "cp+fsync" column and the last ratio compare with a copy that is flushed as well.
#   bench/settings-file.sh [BUILD_FOLDER]   (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON >/dev/null
cmake --build "$build" --target SettingsFileRoundTrip -j2 >/dev/null
program=$(realpath "$build/bench/SettingsFileRoundTrip")

work=$(mktemp -d "${TMPDIR:-/tmp}/quorbel-bench-XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"

now() { date +%s%N; }
# Best of five, in seconds, of the command given.
best_of_five() {
  local best=
  for _ in 1 2 3 4 5; do
    local start end
    start=$(now)
    "$@" >/dev/null
    end=$(now)
    local took=$((end - start))
    if [ -z "$best" ] || [ "$took" -lt "$best" ]; then best=$took; fi
  done
  awk -v ns="$best" 'BEGIN { printf "%.4f", ns / 1e9 }'
}

echo "file system: $(stat -f -c %T .)"
printf '%-8s %10s %10s %8s %9s %7s %14s\n' "name" "load+save" "(load)" "cp" "cp+fsync" "ratio" "ratio (fsync)"
for mib in 1 10 100; do
  { printf '2\r\n1\r\n2\r\n4\r\n'; head -c $((mib * 1048576)) /dev/zero | tr '\0' 'Q'; printf '\r\n\r\n'; } \
    >launcher.ini
  cp launcher.ini original.ini
  cp launcher.ini copy.ini
  ours=$(best_of_five "$program")
  load=$("$program" | awk '{ printf "%.4f", $2 }')
  cmp -s launcher.ini original.ini || { echo "the save changed the file" >&2; exit 1; }
  copy=$(best_of_five cp launcher.ini copy.ini)
  synced=$(best_of_five sh -c 'cp launcher.ini copy.ini && sync copy.ini')
  ratio=$(awk -v a="$ours" -v b="$copy" 'BEGIN { printf "%.2f", a / b }')
  ratio_synced=$(awk -v a="$ours" -v b="$synced" 'BEGIN { printf "%.2f", a / b }')
  printf '%-8s %10s %10s %8s %9s %7s %14s\n' "${mib} MiB" "$ours" "($load)" "$copy" "$synced" \
    "$ratio" "$ratio_synced"
  rm -f copy.ini original.ini
done
