#!/bin/sh
# Runs test binaries the way a person might by hand: HOME is a folder holding a sentinel
# store and settings where Glimmet keeps a user's, and GLIMMET_DATA_DIR and the XDG folders
# are not set. Every sentinel must come out byte-identical and no file may appear beside
# them: the shared test start keeps every test inside a temporary folder of its own.
# Usage: sentinel_home.sh TEST_BINARY...
set -eu

home=$(mktemp -d "${TMPDIR:-/tmp}/glimmet-sentinel-XXXXXX")
trap 'rm -rf "$home"' EXIT
mkdir -p "$home/.local/share/Glimmet" "$home/.config/Glimmet"
for file in .local/share/Glimmet/Glimmet.sqlite .local/share/Glimmet/Glimmet.conf \
            .config/Glimmet/Glimmet.conf .config/Glimmet.conf; do
    printf 'sentinel %s: a user'"'"'s own data, never to be touched by a test\n' "$file" \
        > "$home/$file"
done
listing() {
    (cd "$home" && find .local/share/Glimmet .config -type f | LC_ALL=C sort | xargs sha256sum)
}
before=$(listing)

status=0
for binary in "$@"; do
    name=$(basename "$binary")
    if ! env -u GLIMMET_DATA_DIR -u XDG_DATA_HOME -u XDG_CONFIG_HOME -u XDG_CACHE_HOME \
            -u XDG_STATE_HOME -u XDG_RUNTIME_DIR HOME="$home" QT_QPA_PLATFORM=offscreen \
            "$binary" > "$home/$name.log" 2>&1; then
        echo "FAIL: $name failed with HOME at the sentinel folder:"
        tail -n 80 "$home/$name.log"
        status=1
    fi
    after=$(listing)
    if [ "$after" != "$before" ]; then
        echo "FAIL: $name changed the user's data folders:"
        printf '%s\n' "$before" > "$home/before.txt"
        printf '%s\n' "$after" > "$home/after.txt"
        diff "$home/before.txt" "$home/after.txt" || true
        exit 1
    fi
    echo "ok: $name"
done
exit $status
