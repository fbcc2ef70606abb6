#!/usr/bin/env bash
# Configures the project with BUILD_TESTING off while every search for a test tool (GoogleTest,
# Qt Test, clang++, clang-format) stops the configuration, and checks that GIO was not sought
# either: packagers need none of the tests' tools.
#   WithoutTestToolsTest.sh SOURCE_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source=$1
build=$(mktemp -d)
trap 'rm -rf "$build"' EXIT

if ! timeout 300 cmake -S "$source" -B "$build" -DBUILD_TESTING=OFF \
    -DCMAKE_PROJECT_TOP_LEVEL_INCLUDES="$here/no-test-tools.cmake" >"$build/configure.log" 2>&1; then
    cat "$build/configure.log"
    echo "FAIL the configuration without tests sought a test tool or failed"
    exit 1
fi
echo "ok   configured without seeking GoogleTest, Qt Test, clang++ or clang-format"
if grep -Ei '^[^/#]*(gtest|gio|clang)' "$build/CMakeCache.txt"; then
    echo "FAIL the cache names a test tool"
    exit 1
fi
echo "ok   the cache names no test tool"
