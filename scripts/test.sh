#!/usr/bin/env bash
# Installs what is missing (all package lists), builds with warnings as errors, and runs every
# test. Extra arguments go to ctest, for instance: scripts/test.sh -R CommandLine
# The tests run in a private session (scripts/private-session.sh): a throwaway home, session bus
# and keyring, so that no test touches the real user's files or keyring.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON -DQUORBEL_WERROR=ON >/dev/null
cmake --build build -j"$(nproc)"
scripts/private-session.sh ctest --test-dir build --output-on-failure "$@"
