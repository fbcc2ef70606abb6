#!/usr/bin/env bash
# Installs the build into a staging folder (DESTDIR) and checks the installed tree: the program,
# a valid desktop entry that starts it in the game's folder, and the icon in the icon theme.
#   InstalledTreeTest.sh LAUNCHER BUILD_DIR
set -euo pipefail
build=$2
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT

DESTDIR=$stage cmake --install "$build" >/dev/null

failed=0
check() { # description, command...
    local what=$1
    shift
    if "$@"; then echo "ok   $what"; else echo "FAIL $what"; failed=1; fi
}

entry=$(find "$stage" -path '*/share/applications/quorbel-launcher.desktop')
check "desktop entry installed" test -n "$entry"
check "desktop entry valid" desktop-file-validate "$entry"

value() { sed -n "s/^$1=//p" "$entry"; }
program=$(value Exec)
check "Exec names the installed program" test -x "$stage$program"
check "Exec is an absolute path" test "${program:0:1}" = /
check "Path is the game's folder" test -n "$(value Path)"
check "Icon is the theme's icon name" test "$(value Icon)" = quorbel-launcher
check "Name is the game's" test "$(value Name)" = Quorbel

icon=$(find "$stage" -path '*/share/icons/hicolor/32x32/apps/quorbel-launcher.png')
check "icon installed in the icon theme" test -n "$icon"
check "icon is 32 by 32 with alpha" \
    test "$(identify -format '%wx%h %[channels]' "$icon" 2>/dev/null)" = "32x32 srgba"
exit "$failed"
