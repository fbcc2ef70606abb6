#!/usr/bin/env bash
# Installs the build into a staging folder (DESTDIR) under a prefix of its own and checks the
# installed tree: the program, a valid desktop entry that starts it by its installed path with the
# game's folder as its argument, the AppStream metainfo and the icon in the icon theme in every size.
#   InstalledTreeTest.sh LAUNCHER BUILD_DIR
set -euo pipefail
build=$2
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
prefix=/opt/quorbel-launcher-test

DESTDIR=$stage cmake --install "$build" --prefix "$prefix" >/dev/null
share=$stage$prefix/share

failed=0
check() { # description, command...
    local what=$1
    shift
    if "$@"; then echo "ok   $what"; else echo "FAIL $what"; failed=1; fi
}

entry=$share/applications/org.quorbel.Launcher.desktop
check "desktop entry installed under the application id" test -f "$entry"
check "desktop entry valid" desktop-file-validate "$entry"

value() { sed -n "s/^$1=//p" "$entry"; }
game_dir=$(sed -n 's/^QUORBEL_GAME_DIR:PATH=//p' "$build/CMakeCache.txt")
check "Exec starts the installed program in the game's folder, its argument" \
    test "$(value Exec)" = "$prefix/bin/quorbel-launcher $game_dir"
check "the installed program is executable" test -x "$stage$prefix/bin/quorbel-launcher"
# Path= would only make a missing game folder a menu entry that silently does nothing.
check "no Path: the launcher enters the folder itself" test -z "$(grep '^Path=' "$entry")"
check "Icon is the application id" test "$(value Icon)" = org.quorbel.Launcher
check "Name is the game's" test "$(value Name)" = Quorbel

metainfo=$share/metainfo/org.quorbel.Launcher.metainfo.xml
check "metainfo installed under the application id" test -f "$metainfo"
check "metainfo valid" appstreamcli validate --no-net --pedantic "$metainfo"
check "metainfo launches the desktop entry" \
    grep -q '<launchable type="desktop-id">org.quorbel.Launcher.desktop</launchable>' "$metainfo"

for size in 32 64 128 256; do
    icon=$share/icons/hicolor/${size}x$size/apps/org.quorbel.Launcher.png
    check "icon of $size pixels is $size by $size with alpha" \
        test "$(identify -format '%wx%h %[channels]' "$icon" 2>/dev/null)" = "${size}x$size srgba"
done
check "the theme's 32-pixel icon is the window's own" \
    cmp -s "$share/icons/hicolor/32x32/apps/org.quorbel.Launcher.png" \
    "$(dirname "$0")/../../assets/icon.png"
exit "$failed"
