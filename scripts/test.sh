#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test. Extra arguments go to ctest,
# for instance: scripts/test.sh -R CommandLine
# The tests run in a private session (scripts/private-session.sh): a throwaway home, session bus
# and keyring, so that no test touches the real user's files or keyring.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)"
# The tests run side by side, as many at once as there are cores (a -j among the arguments wins);
# those that share something say so to ctest (RESOURCE_LOCK). No test waits for ever.
scripts/private-session.sh ctest --test-dir build --output-on-failure -j"$(nproc)" --timeout 600 "$@"
