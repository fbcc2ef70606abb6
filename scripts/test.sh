#!/usr/bin/env bash
# Installs what is missing (all package lists), builds with warnings as errors, and runs every
# test. Extra arguments go to ctest, for instance: scripts/test.sh -R CommandLine
# The tests run in a private session (scripts/private-session.sh): a throwaway home, session bus
# and keyring, so that no test touches the real user's files or keyring.
#
# Two phases, each configured by its preset in CMakePresets.json: the Linux launcher (`dev`, in
# build/), and the Windows launcher (`windows`, in build-windows/, built with mingw-w64), whose
# tests run under Wine in a throwaway prefix (scripts/wine-session.sh) on a private Xvfb display.
# The Linux build goes first; the Windows build runs beside it at a lower priority, taking the
# processor time that the Linux build leaves (its links, its generators), and goes on while the
# Linux tests run, which mostly wait on displays and programs. The Windows tests start as soon as
# their build is done, beside the Linux tests; the fuzzer, last of the Linux tests, beside them.
# Both phases run; the command fails when either fails. Each phase's tests run side by side, as
# many at once as there are cores (the Windows tests one more; a -j among the arguments wins), the
# longest first; those that share something say so to ctest (RESOURCE_LOCK). No test waits for
# ever.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
status=0

work=$(mktemp -d "${TMPDIR:-/tmp}/quorbel-test-XXXXXX")
windows_build=
fuzz=
cleanup() {
    # The Windows phase and the fuzzer run in process groups of their own: what they started ends
    # with them.
    local group
    for group in $windows_build $fuzz; do kill -- "-$group" 2>/dev/null || true; done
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

# A build folder that another generator made (scripts/run.sh uses CMake's default one) is built
# afresh: CMake refuses to switch generators in place, in the folder and in its sub-builds.
for folder in build build-windows; do
    if [ -f "$folder/CMakeCache.txt" ] && ! grep -qx 'CMAKE_GENERATOR:INTERNAL=Ninja' "$folder/CMakeCache.txt"; then
        rm -rf "$folder"
    fi
done

echo "== Configuring (presets dev and windows)"
cmake --preset windows >"$work/windows-configure.log" 2>&1 &
windows_configure=$!
cmake --preset dev >/dev/null
if ! wait "$windows_configure"; then
    cat "$work/windows-configure.log"
    exit 1
fi
took "configuring"

# The Windows phase, in the background: its build, then its tests. Its output goes to a log that
# is shown once the Linux phase is done.
windows_phase() {
    SECONDS=0
    if ! nice -n 10 cmake --build build-windows -j"$(nproc)"; then
        echo "== Windows build failed after ${SECONDS}s"
        return 1
    fi
    echo "== Windows build took ${SECONDS}s (beside the Linux phase)"
    SECONDS=0
    # One test more than there are cores: a Wine case keeps a core busy about two thirds of its
    # time, waiting on Wine's programs for the rest.
    local status=0
    scripts/private-session.sh scripts/with-xvfb.sh 1024x768 scripts/wine-session.sh \
        ctest --test-dir build-windows --output-on-failure -j"$(($(nproc) + 1))" --timeout 600 \
        "$@" || status=$?
    echo "== Windows tests took ${SECONDS}s (beside the Linux tests)"
    return "$status"
}
set -m
windows_phase "$@" </dev/null >"$work/windows.log" 2>&1 &
windows_build=$!
set +m

echo "== Linux launcher"
cmake --build build -j"$(nproc)"
took "Linux build"

# The fuzzer keeps a core busy for its whole time: it runs beside the Windows tests, which leave
# the processor idle while Wine's programs start and wait on each other.
scripts/private-session.sh ctest --test-dir build --output-on-failure -j"$(nproc)" --timeout 600 \
    -LE fuzz "$@" || status=$?
took "Linux tests"
# (Unless the arguments leave it out; it needs no keyring.)
if [[ $(ctest --test-dir build -N -L fuzz "$@") =~ Total\ Tests:\ [1-9] ]]; then
    set -m
    scripts/private-session.sh --no-keyring ctest --test-dir build --output-on-failure \
        --timeout 600 -L fuzz "$@" </dev/null >"$work/fuzz.log" 2>&1 &
    fuzz=$!
    set +m
fi

echo "== Windows launcher (mingw-w64, tests under Wine)"
windows_status=0
wait "$windows_build" || windows_status=$?
windows_build=
cat "$work/windows.log"
took "rest of the Windows phase after the Linux tests"
[ "$windows_status" -eq 0 ] || status=$windows_status

if [ -n "$fuzz" ]; then
    echo "== The settings file's fuzzer (beside the Windows tests)"
    wait "$fuzz" || status=$?
    fuzz=
    cat "$work/fuzz.log"
fi

exit "$status"
