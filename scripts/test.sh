#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test. Extra arguments go to ctest,
# for instance: scripts/test.sh -R CommandLine
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)"
ctest --test-dir build --output-on-failure "$@"
