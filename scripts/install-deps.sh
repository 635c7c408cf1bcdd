#!/usr/bin/env bash
# Installs the Debian 12 packages needed to build, run and test the program. Does nothing (and never touches
# apt) when they are all present, so it is cheap to call before every build.
set -euo pipefail

packages=(
    cmake ninja-build g++ qt6-base-dev qt6-base-private-dev nlohmann-json3-dev libgtest-dev librapidcheck-dev libbenchmark-dev
    fonts-nanum xvfb xauth xdotool x11-utils imagemagick icoutils openbox binutils python3 dbus-daemon
    desktop-file-utils appstream gnuplot-nox clang libclang-rt-14-dev graphviz valgrind strace
    dbus at-spi2-core python3-pyatspi python3-gi gir1.2-atspi-2.0
    orca
    help2man lintian dpkg-dev x11-xserver-utils
    weston qt6-wayland
)

# One dpkg-query for all; it names unknown packages on stderr and exits 1, which only means "missing".
declare -A installed=()
while read -r package status; do
    if [[ $status == installed ]]; then
        installed[${package%%:*}]=1
    fi
done < <(dpkg-query -W -f='${Package} ${db:Status-Status}\n' "${packages[@]}" 2>/dev/null || true)
missing=()
for package in "${packages[@]}"; do
    if [[ -z ${installed[$package]:-} ]]; then
        missing+=("$package")
    fi
done
if [[ ${#missing[@]} -eq 0 ]]; then
    exit 0
fi

as_root=()
if [[ $EUID -ne 0 ]]; then
    if ! command -v sudo >/dev/null; then
        echo "install-deps: need root (or sudo) to install: ${missing[*]}" >&2
        exit 1
    fi
    as_root=(sudo)
fi

echo "install-deps: installing ${missing[*]}" >&2
# Another apt (a second checkout's run, say) may hold the package lock: wait for it rather than fail.
lock_wait=(-o DPkg::Lock::Timeout=900)
apt_install() {
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
        apt-get "${lock_wait[@]}" install -y -q --no-install-recommends "${missing[@]}"
}
# A fresh image has no package lists; otherwise try the lists we have and refresh them only if that fails.
if compgen -G '/var/lib/apt/lists/*_Packages*' >/dev/null && apt_install; then
    exit 0
fi
# apt-get update does not wait for the lists' lock another apt holds: it is tried again.
tries=60
until "${as_root[@]}" apt-get "${lock_wait[@]}" update -q; do
    tries=$((tries - 1))
    [[ $tries -gt 0 ]] || exit 1
    sleep 10
done
apt_install
