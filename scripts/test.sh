#!/usr/bin/env bash
# Installs what is missing (all package lists), builds with warnings as errors, and runs every
# test. Extra arguments go to ctest, for instance: scripts/test.sh -R CommandLine
# The tests run in a private session (scripts/private-session.sh): a throwaway home, session bus
# and keyring, so that no test touches the real user's files or keyring.
#
# Two phases, each configured by its preset in CMakePresets.json: the Linux launcher (`dev`, in
# build/), then the Windows launcher (`windows`, in build-windows/, built with mingw-w64), whose
# tests run under Wine in a throwaway prefix (scripts/wine-session.sh) on a private Xvfb display.
# The Windows build runs while the Linux tests run, which mostly wait on displays and programs.
# Both phases run; the command fails when either fails. Each phase's tests run side by side, as
# many at once as there are cores (a -j among the arguments wins); those that share something say
# so to ctest (RESOURCE_LOCK). No test waits for ever.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
status=0

work=$(mktemp -d "${TMPDIR:-/tmp}/quorbel-test-XXXXXX")
windows_build=
cleanup() {
    if [ -n "$windows_build" ]; then kill "$windows_build" 2>/dev/null || true; fi
    rm -rf "$work"
}
trap cleanup EXIT
# The Wine prefix is made once (wineboot -i takes about 20 s) and copied for every later session.
export QUORBEL_WINE_PREFIX_CACHE=$work/wine-prefix

# Prints how long the step since the last call took.
SECONDS=0
took() {
    echo "== $1 took ${SECONDS}s"
    SECONDS=0
}

echo "== Linux launcher"
cmake --preset dev >/dev/null
cmake --preset windows >/dev/null
cmake --build build -j"$(nproc)"
took "Linux build"

cmake --build build-windows -j"$(nproc)" >"$work/windows-build.log" 2>&1 &
windows_build=$!
scripts/private-session.sh ctest --test-dir build --output-on-failure -j"$(nproc)" --timeout 600 \
    "$@" || status=$?
took "Linux tests"

echo "== Windows launcher (mingw-w64, tests under Wine)"
windows_built=0
wait "$windows_build" || windows_built=$?
windows_build=
cat "$work/windows-build.log"
took "rest of the Windows build"
[ "$windows_built" -eq 0 ] || exit 1
scripts/private-session.sh scripts/with-xvfb.sh 1024x768 scripts/wine-session.sh \
    ctest --test-dir build-windows --output-on-failure -j"$(nproc)" --timeout 600 "$@" ||
    status=$?
took "Windows tests"

exit "$status"
