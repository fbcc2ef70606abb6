#!/usr/bin/env bash
# Times loading and saving a launcher.ini whose server name is 1 KiB, 64 KiB and as long as a line
# may be (131071 bytes and its CR), beside a plain copy (cp) of the same file made in the same
# run, and prints the ratio of the two; the goal is a ratio under 3 at every size. Each figure is
# the best of five runs of a whole program, process start included on both sides, and like the
# save each copy replaces an existing file of that size. The save also flushes the new file to
# disk before it replaces the old one, which cp does not: the "cp+fsync" column and the last ratio
# compare with a copy that is flushed as well.
# Then it loads a launcher.ini with 300 MB of junk after the sixth line (and a sparse one of
# 3 GiB), as the launcher does before its window, and prints the best time of five loads and the
# process's peak memory.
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
printf '%-10s %10s %10s %8s %9s %7s %14s\n' "name" "load+save" "(load)" "cp" "cp+fsync" "ratio" "ratio (fsync)"
for bytes in 1024 65536 131071; do
  { printf '2\r\n1\r\n2\r\n4\r\n'; head -c "$bytes" /dev/zero | tr '\0' 'Q'; printf '\r\n\r\n'; } \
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
  printf '%-10s %10s %10s %8s %9s %7s %14s\n' "${bytes} B" "$ours" "($load)" "$copy" "$synced" \
    "$ratio" "$ratio_synced"
  rm -f copy.ini original.ini
done

echo
printf '%-28s %10s %12s\n' "load before the window" "best of 5" "peak memory"
# The best load time and the peak memory of that run, of five runs.
best_load() {
  local best= peak=
  for _ in 1 2 3 4 5; do
    read -r _ took _ kib < <("$program" load)
    if [ -z "$best" ] || awk -v a="$took" -v b="$best" 'BEGIN { exit !(a < b) }'; then
      best=$took peak=$kib
    fi
  done
  printf '%10s %9s KiB\n' "$best" "$peak"
}
printf '2\r\n1\r\n2\r\n4\r\nMy Quorbel Server\r\n\r\n' >launcher.ini
printf '%-28s ' "33 bytes (the defaults)"; best_load
head -c 300000000 /dev/urandom >>launcher.ini
printf '%-28s ' "300 MB of junk after line 6"; best_load
truncate -s 3G launcher.ini
printf '%-28s ' "3 GiB, sparse"; best_load
