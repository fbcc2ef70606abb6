#!/usr/bin/env bash
# The background picture decoded by libjpeg directly beside Qt's image reader with the format
# named ("jpeg"), each in fresh processes: the median time of the first decoding in a process
# (what the start pays, the reader's plugin load included), of a decoding after it, and the
# median growth of the peak resident memory over the first decoding.
#
#   bench/picture-decoding.sh [runs]        (default 21 runs of each, alternating)
#
# It builds the benchmarks first, in a build folder configured with the tests (scripts/test.sh, or
# BUILD_TESTING on; BUILD_DIR names another folder than build/).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$top/build}
cmake --build "$build" --target benchmarks >/dev/null
program=$build/bench/PictureDecoding
[ -x "$program" ] || { echo "missing $program: build first" >&2; exit 1; }
runs=${1:-21}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for _ in $(seq "$runs"); do
    QT_QPA_PLATFORM=offscreen "$program" libjpeg >>"$work/libjpeg"
    QT_QPA_PLATFORM=offscreen "$program" qt >>"$work/qt"
done

median() { sort -n | awk '{v[NR]=$1} END {print (NR%2 ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2)}'; }
printf '%-28s %12s %12s %12s\n' "way" "first (us)" "later (us)" "peak (KiB)"
for way in libjpeg qt; do
    printf '%-28s %12s %12s %12s\n' "$([ $way = qt ] && echo 'QImageReader "jpeg"' || echo 'libjpeg (DecodeJpeg)')" \
        "$(cut -d' ' -f1 "$work/$way" | median)" "$(cut -d' ' -f2 "$work/$way" | median)" \
        "$(cut -d' ' -f3 "$work/$way" | median)"
done
