#!/usr/bin/env bash
# Builds the Windows executable and its tests (scripts/build-win32.sh, into build-win32/) and runs them under
# Wine: the unit tests, the resource check, the window driven like a person, the start-up failure path. Each
# run gets a fresh Wine prefix and a private Xvfb, both gone at the end. Installs what is missing first (the
# i386 architecture for Wine, MinGW-w64, Wine, fonts, Xvfb, xdotool, ImageMagick, icoutils, GoogleTest's
# sources). Runs as root or through sudo (for apt-get). Exits non-zero if anything fails.
# With --tests-only BUILD_DIR [ctest arguments...] it installs and builds nothing, and runs the tests of that
# existing Windows build (all, or those the ctest arguments select) the same way.
set -euo pipefail

build_dir=build-win32
tests_only=
if [[ ${1:-} == --tests-only ]]; then
    [[ $# -ge 2 ]] || { echo "usage: $0 [--tests-only BUILD_DIR [ctest arguments...]]" >&2; exit 2; }
    build_dir=$2
    tests_only=1
    shift 2
fi

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

as_root=()
if [[ $EUID -ne 0 ]]; then
    as_root=(sudo)
fi

packages=(
    cmake ninja-build g++-mingw-w64-i686 nlohmann-json3-dev googletest wine wine32:i386 fonts-wine fonts-nanum
    xvfb xdotool x11-utils imagemagick icoutils python3
)
# The Windows installer (packaging/win32) is made by NSIS.
packages+=(nsis)
install_deps() {
    local missing=() package
    for package in "${packages[@]}"; do
        if [[ $(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null) != installed ]]; then
            missing+=("$package")
        fi
    done
    [[ ${#missing[@]} -gt 0 ]] || return 0
    echo "test-win32: installing ${missing[*]}" >&2
    # Wine for 32-bit programs comes from the i386 half of the archive.
    local refresh=
    if ! dpkg --print-foreign-architectures | grep -qx i386; then
        "${as_root[@]}" dpkg --add-architecture i386
        refresh=1
    fi
    if [[ -n $refresh ]] || ! compgen -G '/var/lib/apt/lists/*_Packages*' >/dev/null; then
        "${as_root[@]}" apt-get update -q
    fi
    local install=("${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends
        "${missing[@]}")
    if ! "${install[@]}"; then
        "${as_root[@]}" apt-get update -q
        "${install[@]}"
    fi
}

work=$(mktemp -d)
xvfb_pid=
# shellcheck disable=SC2317 # run by the trap
cleanup() {
    if [[ -n ${WINEPREFIX:-} && -d $WINEPREFIX ]]; then
        wineserver -k 2>/dev/null || true
    fi
    if [[ -n $xvfb_pid ]] && kill -0 "$xvfb_pid" 2>/dev/null; then
        kill "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

start_xvfb() {
    # 1920x1080: the window stands at 515,137 and is 870 px wide with its frame. Xvfb picks a free display
    # itself and writes its number once it accepts connections.
    Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
    xvfb_pid=$!
    local tries=200
    until grep -qx '[0-9]\+' "$work/display"; do
        if ! kill -0 "$xvfb_pid" 2>/dev/null; then
            echo "test-win32: Xvfb failed: $(cat "$work/xvfb.log")" >&2
            exit 1
        fi
        tries=$((tries - 1))
        if [[ $tries -le 0 ]]; then
            echo "test-win32: Xvfb did not start within 10 s" >&2
            exit 1
        fi
        sleep 0.05
    done
    DISPLAY=:$(cat "$work/display")
    export DISPLAY
}

# shellcheck source=tests/win32/wine_prefix.sh
source "$root/tests/win32/wine_prefix.sh"
fail() {
    echo "test-win32: $*" >&2
    exit 1
}

if [[ -z $tests_only ]]; then
    install_deps
    scripts/build-win32.sh "$build_dir"
fi

start_xvfb
wine_prefix_make "$work"
echo "test-win32: running the tests in $build_dir under Wine ($WINEPREFIX, DISPLAY=$DISPLAY)" >&2
ctest --test-dir "$build_dir" --output-on-failure --no-tests=error -j"${PHONEBOOK_JOBS:-$(nproc)}" "$@"
echo "test-win32: all tests passed"
