#!/usr/bin/env bash
# Installs what is missing, builds the launcher, and starts it in the demo game folder, whose
# stand-in bin/quorbel.exe prints what the launcher started it with.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)"
cd demo
exec ../build/app/quorbel-launcher
