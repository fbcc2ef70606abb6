#!/usr/bin/env bash
# Takes screenshots of the Windows launcher's two pages, under Wine on Xvfb
# (windows-game-options.png, windows-server-options.png) into a folder, docs/ unless another is
# given. Builds first when the program is missing.
# Usage: scripts/windows-screenshots.sh [path/to/quorbel-launcher.exe [FOLDER]]
set -euo pipefail
LAUNCHER_KIND=windows
source "$(dirname "$0")/../tests/e2e/harness.sh"

# Runs in a session, on a display and in a Wine prefix of its own, as an end-to-end case does
# (tests/e2e/harness.sh).
case_screenshots() {
    open_window
    shoot_both_pages "$SCREENSHOTS" windows-
}

case ${1:-} in
    screenshots | --make-prefix) run_case "$@" ;;
esac
launcher=${1:-$top/build-windows/win32/quorbel-launcher.exe}
if [ ! -e "$launcher" ]; then
    cmake --preset windows >/dev/null
    cmake --build build-windows -j2 --target quorbel-launcher
fi
SCREENSHOTS=$(realpath "${2:-$top/docs}")
export SCREENSHOTS
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
"$self" --make-prefix "$prefix/prefix"
"$self" screenshots "$launcher" "" "$prefix/prefix"
