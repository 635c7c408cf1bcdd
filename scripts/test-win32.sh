#!/usr/bin/env bash
# Builds the Windows executables and their tests for 32-bit (build-win32/) and 64-bit Windows (build-win64/,
# scripts/build-win32.sh --64) and runs both under Wine, side by side: the unit tests, the resource check, the
# window driven like a person, the start-up failure path, the installer. Each build's run gets a fresh Wine
# prefix (32-bit for the one, 64-bit for the other) and a private Xvfb, both gone at the end. Installs what is
# missing first (the i386 architecture for Wine, MinGW-w64, Wine, fonts, Xvfb, xdotool, ImageMagick, icoutils,
# GoogleTest's sources). Runs as root or through sudo (for apt-get). Exits non-zero if anything fails.
# Usage: scripts/test-win32.sh [32|64]   (the tests of one build only; both by default, and both are built)
#        scripts/test-win32.sh --tests-only BUILD_DIR [ctest arguments...]
#   installs and builds nothing, and runs the tests of that existing Windows build (all, or those the ctest
#   arguments select) the same way, in a prefix of the build's own architecture.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
# Wine names files in the locale's character set: without UTF-8 the installer cannot make its Korean shortcut.
export LANG=C.UTF-8 LC_ALL=C.UTF-8 PYTHONDONTWRITEBYTECODE=1
unset LANGUAGE

as_root=()
if [[ $EUID -ne 0 ]]; then
    as_root=(sudo)
fi

packages=(
    cmake ninja-build g++-mingw-w64-i686 g++-mingw-w64-x86-64 nlohmann-json3-dev googletest wine wine32:i386
    wine64 fonts-wine fonts-nanum fontconfig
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
    # apt-get update does not wait for the lists' lock that another run's apt holds: it is tried again.
    apt_update() {
        local tries=60
        until "${as_root[@]}" apt-get -o DPkg::Lock::Timeout=900 update -q; do
            tries=$((tries - 1))
            [[ $tries -gt 0 ]] || return 1
            sleep 10
        done
    }
    if [[ -n $refresh ]] || ! compgen -G '/var/lib/apt/lists/*_Packages*' >/dev/null; then
        apt_update
    fi
    local install=("${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=900 install -y -q --no-install-recommends
        "${missing[@]}")
    if ! "${install[@]}"; then
        apt_update
        "${install[@]}"
    fi
}

tests_only=
if [[ ${1:-} == --tests-only ]]; then
    [[ $# -ge 2 ]] || {
        echo "usage: scripts/test-win32.sh --tests-only BUILD_DIR [ctest arguments...]" >&2
        exit 2
    }
    tests_only=$2
    shift 2
fi

arches=(32 64)
if [[ -z $tests_only && $# -gt 0 ]]; then
    [[ $# -eq 1 && $1 =~ ^(32|64)$ ]] || {
        echo "usage: scripts/test-win32.sh [32|64]" >&2
        exit 2
    }
    arches=("$1")
fi

# shellcheck source=tests/win32/wine_prefix.sh
source "$root/tests/win32/wine_prefix.sh"
fail() {
    echo "test-win32: $*" >&2
    exit 1
}

start_xvfb() {
    # 1920x1080: the window stands at 515,137 and is 870 px wide with its frame. Xvfb picks a free display
    # itself and writes its number once it accepts connections.
    Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
    xvfb_pid=$!
    local tries=200
    until grep -qx '[0-9]\+' "$work/display"; do
        if ! kill -0 "$xvfb_pid" 2>/dev/null; then
            fail "Xvfb failed: $(cat "$work/xvfb.log")"
        fi
        tries=$((tries - 1))
        if [[ $tries -le 0 ]]; then
            fail "Xvfb did not start within 10 s"
        fi
        sleep 0.05
    done
    DISPLAY=:$(cat "$work/display")
    export DISPLAY
}

# Runs the tests of build directory $1 in a fresh prefix of architecture $2 on an X server of their own; in a
# subshell, so that both builds can run at once.
run_tests() (
    local build_dir=$1 arch=$2
    shift 2
    work=$(mktemp -d)
    # Wine keeps its server's socket under TMPDIR: in here, it goes with the rest.
    mkdir "$work/tmp"
    export TMPDIR=$work/tmp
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
    start_xvfb
    wine_prefix_make "$work" "$arch"
    echo "test-win32: running the tests in $build_dir under Wine ($WINEPREFIX, DISPLAY=$DISPLAY)" >&2
    ctest --test-dir "$build_dir" --output-on-failure --no-tests=error -j"$jobs" "$@"
)

jobs=${PHONEBOOK_JOBS:-$(nproc)}
if [[ -n $tests_only ]]; then
    prefix_arch=win32
    if grep -q '^CMAKE_TOOLCHAIN_FILE:.*mingw-x86_64' "$tests_only/CMakeCache.txt" 2>/dev/null; then
        prefix_arch=win64
    fi
    run_tests "$tests_only" "$prefix_arch" "$@"
    echo "test-win32: all tests passed"
    exit 0
fi

install_deps
# The 64-bit build comes first: the 32-bit build's installer carries its program. Each build's tests then run
# beside the other's, on half of the processors each.
started=$SECONDS
PHONEBOOK_JOBS=$jobs scripts/build-win32.sh --64 build-win64 -DPHONEBOOK_WIN32_BUILD="$root/build-win32"
PHONEBOOK_JOBS=$jobs scripts/build-win32.sh build-win32 -DPHONEBOOK_WIN64_PROGRAM="$root/build-win64/app/phonebook.exe"
echo "test-win32: both builds took $((SECONDS - started)) s" >&2
if [[ ${#arches[@]} -gt 1 ]]; then
    jobs=$(((jobs + 1) / 2))
fi
pids=()
logs=()
for arch in "${arches[@]}"; do
    if [[ $arch == 32 ]]; then
        build_dir=build-win32 prefix_arch=win32
    else
        build_dir=build-win64 prefix_arch=win64
    fi
    # Each half's output goes to a log of its own, shown as a whole once it ends, so that the two do not mix.
    log=$(mktemp)
    logs+=("$log")
    (
        started=$SECONDS
        status=0
        run_tests "$build_dir" "$prefix_arch" || status=$?
        echo "test-win32: the tests in $build_dir took $((SECONDS - started)) s" >&2
        exit "$status"
    ) >"$log" 2>&1 &
    pids+=($!)
done
failed=()
for i in "${!pids[@]}"; do
    status=0
    wait "${pids[$i]}" || status=$?
    cat "${logs[$i]}"
    rm -f "${logs[$i]}"
    [[ $status -eq 0 ]] || failed+=("${arches[$i]}-bit")
done
[[ ${#failed[@]} -eq 0 ]] || fail "the ${failed[*]} Windows tests failed (output above)"
echo "test-win32: all tests passed (${arches[*]}-bit)"
