#!/usr/bin/env bash
# Runs a libFuzzer program for a bounded time on its seed corpus, which it leaves as it is. The
# inputs it finds live in a throwaway folder (in memory where /dev/shm allows); an input that
# fails is kept in the artifact folder.
#   fuzz/run.sh FUZZER SEED_FOLDER SECONDS ARTIFACT_FOLDER
set -euo pipefail
fuzzer=$1 seeds=$2 seconds=$3 artifacts=$4
base=${TMPDIR:-/tmp}
if [ -d /dev/shm ] && [ -w /dev/shm ]; then base=/dev/shm; fi
work=$(mktemp -d "$base/quorbel-fuzz-XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/corpus" "$artifacts"
TMPDIR=$work "$fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
  -print_final_stats=1 -artifact_prefix="$artifacts/" "$work/corpus" "$seeds"
