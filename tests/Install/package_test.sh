#!/usr/bin/env bash
# Makes the Debian package of a build with CPack (as scripts/package does for a release build),
# unpacks it into a temporary folder with dpkg -x and checks what it would install: the
# program, the desktop entry, the metainfo, the icons, the manual page, the shell completion
# and the string tables (compiled into the program); the freedesktop validators pass on the
# unpacked files, the package declares the libraries the program links, and the unpacked
# program runs: help, and an encode / decode round trip.
# Usage: package_test.sh BUILD_DIR
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
started=$(date +%s)

fail() { echo "FAIL: $*" >&2; exit 1; }

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log" >&2; fail "cpack"; }
debs=("$work"/out/*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "cpack made no single .deb"
deb=${debs[0]}

[ "$(dpkg-deb --field "$deb" Package)" = glimmet ] || fail "package name"
depends=$(dpkg-deb --field "$deb" Depends)
# dpkg-shlibdeps found the libraries the program links; the plugins are named by hand.
for library in libqt6widgets6 libqt6core6 libsqlite3-0 libqt6svg6 qt6-qpa-plugins; do
    [[ "$depends" == *"$library"* ]] || fail "Depends lacks $library: $depends"
done

root="$work/root"
dpkg -x "$deb" "$root"
app=com.veltrop.Glimmet
for file in usr/bin/glimmet \
    usr/share/applications/$app.desktop \
    usr/share/metainfo/$app.metainfo.xml \
    usr/share/icons/hicolor/scalable/apps/$app.svg \
    usr/share/icons/hicolor/symbolic/apps/$app-symbolic.svg \
    usr/share/bash-completion/completions/glimmet \
    usr/share/man/man1/glimmet.1; do
    [ -s "$root/$file" ] || fail "not in the package: /$file"
done
# Nothing outside /usr, nothing of the build (tests, benchmarks, static libraries).
unexpected=$(cd "$root" && find . -type f ! -path './usr/*' -o -type f -name '*.a' -o \
    -type f -name 'tst_*' -o -type f -name 'bench_*')
[ -z "$unexpected" ] || fail "unexpected files in the package: $unexpected"
# The string tables live in the program: the German one is there.
strings -e b "$root/usr/bin/glimmet" | grep 'Tastenk' >/dev/null || fail "no German string table"

desktop-file-validate "$root/usr/share/applications/$app.desktop" || fail "desktop entry"
appstreamcli validate --no-net "$root/usr/share/metainfo/$app.metainfo.xml" || fail "metainfo"

export GLIMMET_DATA_DIR="$work/data"
unset DISPLAY WAYLAND_DISPLAY
glimmet="$root/usr/bin/glimmet"
"$glimmet" --help | grep -q '^Usage: glimmet' || fail "--help"
"$glimmet" encode -o "$work/code.png" "https://example.org/glimmet?packaged=1" || fail "encode"
[ "$("$glimmet" decode "$work/code.png")" = "https://example.org/glimmet?packaged=1" ] ||
    fail "decode did not give the encoded text back"
echo "package $(basename "$deb") made and checked in $(( $(date +%s) - started )) s"
