#!/usr/bin/env bash
# Installs what is missing, builds the launcher, and starts it in the demo game folder, whose
# stand-in bin/quorbel.exe prints what the launcher started it with. Only what building and
# running need is installed; the tests are not configured.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh build run
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF >/dev/null
cmake --build build -j"$(nproc)"
cd demo
exec ../build/app/quorbel-launcher
