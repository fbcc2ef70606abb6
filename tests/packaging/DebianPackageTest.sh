#!/usr/bin/env bash
# Makes the Debian package from the build with cpack, in a folder of its own, and checks it: its
# name, its control fields, the files it carries, a stripped program, a desktop entry and
# metainfo that validate, and no error from lintian (whose other findings are shown).
#   DebianPackageTest.sh BUILD_DIR
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
deb=$work/quorbel-launcher_${version}_$(dpkg --print-architecture).deb
if ! timeout 600 cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work" >"$work/cpack.log" 2>&1; then
    cat "$work/cpack.log"
    echo "FAIL cpack made no package"
    exit 1
fi

failed=0
check() { # description, command...
    local what=$1
    shift
    if "$@"; then echo "ok   $what"; else echo "FAIL $what"; failed=1; fi
}
check "package named quorbel-launcher_<version>_<architecture>.deb" test -f "$deb"
[ -f "$deb" ] || exit 1

field() { dpkg-deb --field "$deb" "$1"; }
check "Package is quorbel-launcher" test "$(field Package)" = quorbel-launcher
check "Version is the project's" test "$(field Version)" = "$version"
check "Maintainer has a name and an address" grep -Eq '^.+ <[^@ ]+@[^@ ]+>$' <<<"$(field Maintainer)"
depends=$(field Depends | tr ',' '\n' | sed -e 's/^ *//' -e 's/ .*//')
for library in libc6 libstdc++6 libqt6widgets6 libqt6dbus6 libgcrypt20 libjpeg62-turbo; do
    check "Depends names $library" grep -qxF "$library" <<<"$depends"
done
check "Recommends names qt6-wayland, Qt's Wayland platform plugin" \
    grep -qxF qt6-wayland <<<"$(field Recommends | tr ',' '\n' | sed -e 's/^ *//' -e 's/ .*//')"

root=$work/root
dpkg-deb --extract "$deb" "$root"
for file in usr/bin/quorbel-launcher \
    usr/share/applications/org.quorbel.Launcher.desktop \
    usr/share/metainfo/org.quorbel.Launcher.metainfo.xml \
    usr/share/icons/hicolor/{32x32,64x64,128x128,256x256}/apps/org.quorbel.Launcher.png \
    usr/share/doc/quorbel-launcher/copyright \
    usr/share/doc/quorbel-launcher/changelog.gz \
    usr/share/man/man1/quorbel-launcher.1.gz; do
    check "carries /$file" test -f "$root/$file"
done
check "carries nothing outside /usr" test "$(ls "$root")" = usr
symbols=$(readelf --section-headers "$root/usr/bin/quorbel-launcher" | grep -Ec '\.(symtab|debug_info)' || true)
check "the program is stripped" test "$symbols" = 0
check "copyright names the MIT licence" grep -q '^License: MIT$' "$root/usr/share/doc/quorbel-launcher/copyright"

entry=$root/usr/share/applications/org.quorbel.Launcher.desktop
check "desktop entry valid" desktop-file-validate "$entry"
game_dir=$(sed -n 's/^QUORBEL_GAME_DIR:PATH=//p' "$build/CMakeCache.txt")
check "desktop entry starts /usr/bin/quorbel-launcher in the game's folder" \
    grep -qxF "Exec=/usr/bin/quorbel-launcher $game_dir" "$entry"
check "desktop entry has no Path" test -z "$(grep '^Path=' "$entry")"
# The window's class, which the end-to-end case window_class_matches_the_desktop_entry checks.
check "desktop entry's StartupWMClass is the window's class" \
    grep -qxF "StartupWMClass=quorbel-launcher" "$entry"
metainfo=$root/usr/share/metainfo/org.quorbel.Launcher.metainfo.xml
check "metainfo valid" appstreamcli validate --no-net --pedantic "$metainfo"
check "metainfo names the MIT licence" grep -q '<project_license>MIT</project_license>' "$metainfo"
check "metainfo's release is the package's version" grep -q "<release version=\"$version\"" "$metainfo"

echo "lintian:"
check "no error from lintian" timeout 300 lintian --fail-on error --display-info "$deb"
exit "$failed"
