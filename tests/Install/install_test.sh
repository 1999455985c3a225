#!/usr/bin/env bash
# Installs a build into a temporary root as a package would (DESTDIR, prefix /usr), checks the
# desktop files with the freedesktop validators and runs the installed program: help, and an
# encode / decode round trip.
# Usage: install_test.sh BUILD_DIR
set -euo pipefail
build=$1
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

DESTDIR="$root" cmake --install "$build" --prefix /usr >/dev/null

app=com.veltrop.Glimmet
for file in usr/bin/glimmet \
    usr/share/applications/$app.desktop \
    usr/share/metainfo/$app.metainfo.xml \
    usr/share/icons/hicolor/scalable/apps/$app.svg \
    usr/share/icons/hicolor/symbolic/apps/$app-symbolic.svg \
    usr/share/bash-completion/completions/glimmet \
    usr/share/man/man1/glimmet.1; do
    [ -e "$root/$file" ] || fail "not installed: /$file"
done

desktop-file-validate "$root/usr/share/applications/$app.desktop" || fail "desktop entry"
appstreamcli validate --no-net "$root/usr/share/metainfo/$app.metainfo.xml" || fail "metainfo"
grep -q '<release version="[0-9]' "$root/usr/share/metainfo/$app.metainfo.xml" ||
    fail "metainfo has no release version"
man -l "$root/usr/share/man/man1/glimmet.1" >/dev/null 2>&1 || fail "manual page"
bash -n "$root/usr/share/bash-completion/completions/glimmet" || fail "completion script"

# The installed program on its own: a data folder of its own, no display.
export GLIMMET_DATA_DIR="$root/data"
unset DISPLAY WAYLAND_DISPLAY
glimmet="$root/usr/bin/glimmet"
"$glimmet" --help | grep -q '^Usage: glimmet' || fail "--help"
"$glimmet" encode -o "$root/code.png" "https://example.org/glimmet?installed=1" ||
    fail "encode"
[ "$("$glimmet" decode "$root/code.png")" = "https://example.org/glimmet?installed=1" ] ||
    fail "decode did not give the encoded text back"
echo "1 passed, 0 failed"
