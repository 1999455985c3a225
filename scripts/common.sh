# Shared by scripts/run, scripts/test and scripts/fuzz: install what is missing (the packages of
# scripts/packages.txt, or of the list GLIMMET_PACKAGES names), then configure and build.
set -euo pipefail

GLIMMET_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# ccache (CMakeLists.txt uses it when present) hashes paths below the checkout relative to it,
# so another clone on the same machine (CI's) finds what this one compiled.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$GLIMMET_ROOT}"
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/ccache}"
export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-8G}"
# __FILE__ and debug info name absolute paths; compile in place of them relative ones, so a
# clone elsewhere produces the same hashes.
export CCACHE_NOHASHDIR=1
# rcc writes each resource file's modification time into the generated source: a fresh clone's
# files are all new, so its resource objects never matched the cache. One fixed time instead
# (nothing reads a resource's time).
export QT_RCC_SOURCE_DATE_OVERRIDE="${QT_RCC_SOURCE_DATE_OVERRIDE:-1}"

glimmet_install_packages() {
    local wanted missing=()
    mapfile -t wanted < <(grep -vE '^\s*(#|$)' "${GLIMMET_PACKAGES:-$GLIMMET_ROOT/scripts/packages.txt}")
    for pkg in "${wanted[@]}"; do
        if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
            missing+=("$pkg")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=()
    [ "$(id -u)" -ne 0 ] && sudo=(sudo)
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# glimmet_configure BUILD_DIR BUILD_TYPE [extra cmake args...]: once; later builds reconfigure
# themselves when a CMakeLists.txt changes.
glimmet_configure() {
    local dir=$1 type=$2
    shift 2
    if [ ! -f "$dir/build.ninja" ]; then
        cmake -S "$GLIMMET_ROOT" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="$type" "$@"
    fi
}

# glimmet_build BUILD_DIR BUILD_TYPE [extra cmake args...]
# With GLIMMET_BUILD_SECONDS set, a build that takes longer is stopped (exit status 124).
glimmet_build() {
    glimmet_configure "$@"
    glimmet_build_targets "$1"
}

# glimmet_build_targets BUILD_DIR [TARGET...]: the targets named (everything without one), in
# a configured build; GLIMMET_BUILD_SECONDS bounds it as above.
glimmet_build_targets() {
    local dir=$1 targets=()
    shift
    [ $# -gt 0 ] && targets=(--target "$@")
    timeout "${GLIMMET_BUILD_SECONDS:-0}" cmake --build "$dir" --parallel "$(nproc)" "${targets[@]}"
}
