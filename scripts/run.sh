#!/usr/bin/env bash
# Installs what is missing, builds the launcher, and starts it in the demo game folder, whose
# stand-in bin/quorbel.exe prints what the launcher started it with. Only what building and
# running need is installed; the tests are not configured. It builds in a folder of its own,
# build-run/, so that it never makes the tests' build/ start over.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh build run
cmake -S . -B build-run -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF >/dev/null
cmake --build build-run -j"$(nproc)"
cd demo
exec ../build-run/app/quorbel-launcher
