#!/usr/bin/env bash
# Copies a Wine prefix for a session of its own, cheaply: Wine's programs and libraries
# (drive_c/windows/system32 and winsxs, about 670 MB that no program writes) become hard links to
# the original's, everything else (the registry, the users' folders, win.ini) real copies, which
# the session may change. Where the two folders lie on different file systems, it all is copied.
# A copy that is to change owner (chown) must be a real one: its links would change the original.
#
#   scripts/copy-wine-prefix.sh FROM TO    (TO must not exist)
set -euo pipefail

if [ $# -ne 2 ] || [ ! -d "$1/drive_c/windows" ] || [ -e "$2" ]; then
    echo "usage: $0 FROM TO (FROM a Wine prefix, TO a new folder)" >&2
    exit 2
fi
from=$1
to=$2
shared=(system32 winsxs)

# Everything but the shared folders, as real copies.
mkdir "$to"
exclude=()
for folder in "${shared[@]}"; do exclude+=(--exclude="./drive_c/windows/$folder"); done
tar -C "$from" -cf - "${exclude[@]}" . | tar -C "$to" -xpf -

for folder in "${shared[@]}"; do
    [ -d "$from/drive_c/windows/$folder" ] || continue
    if ! cp -al "$from/drive_c/windows/$folder" "$to/drive_c/windows/$folder" 2>/dev/null; then
        rm -rf "${to:?}/drive_c/windows/$folder"
        cp -a "$from/drive_c/windows/$folder" "$to/drive_c/windows/$folder"
    fi
done
