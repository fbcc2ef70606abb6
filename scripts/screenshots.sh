#!/usr/bin/env bash
# Takes screenshots of the launcher's two pages under Xvfb (game-options.png, server-options.png)
# into a folder, docs/ unless another is given; the launcher is build/'s unless another is named.
# Usage: scripts/screenshots.sh [path/to/quorbel-launcher [FOLDER]]
set -euo pipefail
LAUNCHER_KIND=linux
source "$(dirname "$0")/../tests/e2e/harness.sh"

# Runs in a session and on a display of its own, as an end-to-end case does (tests/e2e/harness.sh).
case_screenshots() {
    open_window
    shoot_both_pages "$SCREENSHOTS"
}

if [ "${1:-}" != screenshots ]; then
    launcher=${1:-$top/build/app/quorbel-launcher}
    if [ ! -x "$launcher" ]; then
        echo "no launcher at $launcher: build it first (scripts/test.sh), or name one" >&2
        exit 1
    fi
    SCREENSHOTS=$(realpath "${2:-$top/docs}")
    export SCREENSHOTS
    set -- screenshots "$launcher"
fi
run_case "$@"
