#!/usr/bin/env bash
# Installs what is missing (all package lists), builds with warnings as errors, and runs every
# test. Extra arguments go to ctest, for instance: scripts/test.sh -R CommandLine
# The tests run in a private session (scripts/private-session.sh): a throwaway home, session bus
# and keyring, so that no test touches the real user's files or keyring.
#
# Two phases: the Linux launcher (build/), then the Windows launcher (build-windows/, built with
# mingw-w64), whose tests run under Wine in a throwaway prefix (scripts/wine-session.sh) on a
# private Xvfb display. Both phases run; the command fails when either fails.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
status=0

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON -DQUORBEL_WERROR=ON >/dev/null
cmake --build build -j"$(nproc)"
scripts/private-session.sh ctest --test-dir build --output-on-failure "$@" || status=$?

echo "== Windows launcher (mingw-w64, tests under Wine)"
cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON -DQUORBEL_WERROR=ON >/dev/null
cmake --build build-windows -j"$(nproc)"
scripts/private-session.sh scripts/with-xvfb.sh 1024x768 \
    scripts/wine-session.sh ctest --test-dir build-windows --output-on-failure "$@" || status=$?

exit "$status"
