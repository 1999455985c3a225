#!/usr/bin/env bash
# Every program in scripts/ answers --help with its usage and does nothing else: exit 0, its
# own name in the text, no program of the build or of the package manager started, and every
# tracked file of the checkout as it was (content and time). Usage: help_test.sh SOURCE_DIR
set -uo pipefail
root=$1
cd "$root" || exit 1
if ! git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    echo "SKIP: $root is not a git checkout"
    exit 77
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# What a script that ignored --help would start: each stand-in notes its name and fails.
mkdir "$work/bin"
for tool in sudo apt-get apt dpkg cmake ctest cpack ninja make xvfb-run zint convert magick \
    gst-launch-1.0 ffmpeg xdotool import; do
    printf '#!/bin/sh\necho %s >> "%s/started"\nexit 1\n' "$tool" "$work" > "$work/bin/$tool"
    chmod +x "$work/bin/$tool"
done

tree_state() {
    git status --porcelain --untracked-files=all
    git ls-files -z | xargs -0 stat -c '%n %s %Y'
}

before=$(tree_state)
failed=0
for script in scripts/*; do
    [ -f "$script" ] && [ -x "$script" ] || continue
    name=$(basename "$script")
    rm -f "$work/started"
    PATH="$work/bin:$PATH" timeout 60 "$script" --help > "$work/out" 2> "$work/err" < /dev/null
    status=$?
    problem=
    if [ "$status" -ne 0 ]; then
        problem="exit $status"
    elif ! grep -q "scripts/$name" "$work/out"; then
        problem="no usage naming scripts/$name"
    elif [ -s "$work/started" ]; then
        problem="started $(tr '\n' ' ' < "$work/started")"
    fi
    if [ -n "$problem" ]; then
        echo "FAIL: $name --help: $problem"
        sed 's/^/  | /' "$work/out" "$work/err" | head -20
        failed=1
    else
        echo "PASS: $name --help"
    fi
done
after=$(tree_state)
if [ "$before" != "$after" ]; then
    echo "FAIL: the checkout changed:"
    diff <(echo "$before") <(echo "$after") | head -20
    failed=1
fi
exit $failed
