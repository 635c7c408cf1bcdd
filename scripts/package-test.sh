#!/usr/bin/env bash
# Checks what a user gets: builds Release, installs into a scratch prefix and checks the files there, builds
# the .deb, checks it with lintian (any error or warning fails; it must be the hardened build), installs it
# with apt, reads its manual page, runs the installed /usr/bin/phonebook once on a private Xvfb (one window,
# presses, alt+F4, exit code 0), and removes the package again, with anything apt pulled in for it.
# Runs as root or through sudo (for apt-get). Refuses to run while a package named phonebook is installed,
# because it would remove it at the end.
# Usage: scripts/package-test.sh [build-dir]
#   build-dir defaults to "build"; a relative one is taken from the repository root.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
build_dir=$(realpath -m "${1:-build}")

fail() {
    echo "package-test: FAIL: $*" >&2
    exit 1
}
step() {
    echo "package-test: $*" >&2
}

as_root=()
if [[ $EUID -ne 0 ]]; then
    command -v sudo >/dev/null || fail "need root (or sudo) to install and remove the package"
    as_root=(sudo)
fi
apt_get() {
    # Waits for a lock another apt holds instead of failing at once.
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -y -q -o DPkg::Lock::Timeout=120 "$@"
}

# Installed packages, one "name:arch" a line, sorted.
installed_packages() {
    dpkg-query -W -f='${Package}:${Architecture} ${db:Status-Status}\n' |
        awk '$2 == "installed" { print $1 }' | sort
}
package_installed() {
    [[ $(dpkg-query -W -f='${db:Status-Status}' phonebook 2>/dev/null || true) == installed ]]
}

scripts/install-deps.sh
for tool in desktop-file-validate:desktop-file-utils appstreamcli:appstream cpack:cmake identify:imagemagick \
    dpkg-deb:dpkg lintian:lintian readelf:binutils; do
    command -v "${tool%%:*}" >/dev/null || fail "${tool%%:*} is not installed (Debian package ${tool#*:})"
done
if package_installed; then
    fail "a package named phonebook is already installed; remove it first (apt-get remove phonebook)"
fi

work=$(mktemp -d)
before_install=
installed_by_us=false
# shellcheck disable=SC2317 # run by the trap
cleanup() {
    local status=$?
    if $installed_by_us; then
        remove_package || status=1
    fi
    rm -rf "$work"
    exit "$status"
}
# Leaves the machine as it was before the install: the package and whatever apt installed only for it.
remove_package() {
    installed_by_us=false
    step "removing the package"
    apt_get remove phonebook >"$work/remove.log" 2>&1 || {
        cat "$work/remove.log" >&2
        echo "package-test: FAIL: apt-get remove phonebook failed" >&2
        return 1
    }
    local extra
    extra=$(comm -13 "$before_install" <(installed_packages))
    if [[ -n $extra ]]; then
        step "removing what the install pulled in: $(tr '\n' ' ' <<<"$extra")"
        # shellcheck disable=SC2086 # one package a word
        apt_get remove $extra >>"$work/remove.log" 2>&1 || {
            cat "$work/remove.log" >&2
            echo "package-test: FAIL: cannot remove what the install pulled in: $extra" >&2
            return 1
        }
    fi
    if package_installed || [[ -e /usr/bin/phonebook ]]; then
        echo "package-test: FAIL: phonebook is still installed after apt-get remove" >&2
        return 1
    fi
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

step "building (Release)"
scripts/build.sh "$build_dir" -DCMAKE_BUILD_TYPE=Release

# Checks what is installed under the prefix $1 for the desktop id $2.
check_tree() {
    local prefix=$1 id=$2 size icon
    local entry=$prefix/share/applications/$id.desktop
    [[ -x $prefix/bin/phonebook ]] || fail "no executable $prefix/bin/phonebook"
    [[ -f $entry ]] || fail "no desktop entry $entry"
    grep -qx "Icon=$id" "$entry" || fail "$entry does not name the icon $id"
    local metainfo=$prefix/share/metainfo/$id.metainfo.xml
    [[ -f $metainfo ]] || fail "no metainfo $metainfo"
    grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" ||
        fail "$metainfo does not launch $id.desktop"
    grep -q '<release version="1.0.0.0" date="[0-9-]*"' "$metainfo" || fail "$metainfo has no release 1.0.0.0"
    for size in 16 24 32 48 64 128 256; do
        icon=$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png
        [[ -f $icon ]] || fail "no icon $icon"
        [[ $(identify -format '%m %wx%h' "$icon") == "PNG ${size}x${size}" ]] ||
            fail "$icon is not a ${size}x${size} PNG: $(identify "$icon")"
    done
    icon=$prefix/share/icons/hicolor/scalable/apps/$id.svg
    [[ -f $icon ]] || fail "no icon $icon"
    # It exits 0 on hints, which count here too.
    local report
    if ! report=$(desktop-file-validate "$entry" 2>&1) || [[ -n $report ]]; then
        fail "desktop-file-validate has remarks on $entry:$(printf '\n%s' "$report")"
    fi
    # Errors and warnings fail it; infos and pedantic hints only show as lines, which count here too.
    if ! report=$(appstreamcli validate --no-net --pedantic "$metainfo" 2>&1) ||
        grep -q '^[EWIP]: ' <<<"$report"; then
        fail "appstreamcli validate has remarks on $metainfo:$(printf '\n%s' "$report")"
    fi
}
# The files under the directory $1, relative to it, sorted.
files_under() {
    (cd "$1" && find . -type f -printf '%P\n' | sort)
}

step "installing into a scratch prefix"
cmake --install "$build_dir" --prefix "$work/root/usr" >"$work/install.log" ||
    fail "cmake --install failed:$(printf '\n%s' "$(cat "$work/install.log")")"
entries=("$work"/root/usr/share/applications/*.desktop)
[[ ${#entries[@]} -eq 1 && -f ${entries[0]} ]] ||
    fail "expected one desktop entry, cmake --install gave: ${entries[*]}"
id=$(basename "${entries[0]}" .desktop)
check_tree "$work/root/usr" "$id"
step "the scratch prefix holds the executable, $id.desktop, its metainfo and icons"

step "building the .deb"
rm -f "$build_dir"/phonebook_*.deb
(cd "$build_dir" && cpack -G DEB) >"$work/cpack.log" 2>&1 ||
    fail "cpack failed:$(printf '\n%s' "$(cat "$work/cpack.log")")"
debs=("$build_dir"/phonebook_*.deb)
[[ ${#debs[@]} -eq 1 && -f ${debs[0]} ]] || fail "cpack made no phonebook_*.deb in $build_dir"
deb=${debs[0]}
[[ $(dpkg-deb -f "$deb" Package) == phonebook ]] || fail "$deb: package is not named phonebook"
[[ $(dpkg-deb -f "$deb" Version) == 1.0.0.0 ]] || fail "$deb: version is not 1.0.0.0"
depends=$(dpkg-deb -f "$deb" Depends)
for needed in fonts-nanum libqt6widgets6 libc6; do
    [[ ", $depends," == *", $needed"[\ ,]* ]] || fail "$deb does not depend on $needed: Depends: $depends"
done
# Qt's private interface holds for one Qt release; a package that used it would break on the next.
[[ ", $depends," != *", qt6-base-abi"[\ ,]* ]] ||
    fail "$deb depends on qt6-base-abi (Qt's private interface, one Qt release only): Depends: $depends"
step "$(basename "$deb"): Depends: $depends"
# The package holds what cmake --install puts under /usr, no more and no less.
if ! difference=$(diff <(files_under "$work/root") \
    <(dpkg-deb --fsys-tarfile "$deb" | tar -t | grep -v '/$' | sed 's|^\./||' | sort)); then
    fail "$deb holds other files than cmake --install (<: install only, >: package only):" \
        "$(printf '\n%s' "$difference")"
fi

# lintian with its informational tags shown: an error or a warning fails (no tag is overridden). It says
# that it runs as root on every run; that line is no tag.
step "lintian $(basename "$deb")"
lintian_status=0
lintian --fail-on error,warning --display-info --pedantic "$deb" >"$work/lintian.log" 2>&1 || lintian_status=$?
grep -v '^running with root privileges is not recommended!$' "$work/lintian.log" >&2 || true
[[ $lintian_status -eq 0 ]] || fail "lintian reports errors or warnings on $deb (above)"
# What lintian does not see: the binary is the hardened build (bound now, with checked functions).
dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/bin/phonebook >"$work/phonebook.bin"
dynamic=$(readelf -d --dyn-syms -W "$work/phonebook.bin")
grep -q 'FLAGS_1.*NOW' <<<"$dynamic" || fail "/usr/bin/phonebook is not linked with -z now"
grep -q ' __[a-z_]*_chk@' <<<"$dynamic" ||
    fail "/usr/bin/phonebook calls no checked function: built without -D_FORTIFY_SOURCE"

before_install=$work/before-install
installed_packages >"$before_install"
step "installing $(basename "$deb") with apt"
installed_by_us=true
apt_get install "$deb" >"$work/apt.log" 2>&1 ||
    fail "apt-get install failed:$(printf '\n%s' "$(cat "$work/apt.log")")"
package_installed || fail "apt-get install succeeded, but the package phonebook is not installed"
check_tree /usr "$id"
exec_line=$(grep -m1 '^Exec=' "/usr/share/applications/$id.desktop")
[[ $(command -v "${exec_line#Exec=}") == /usr/bin/phonebook ]] ||
    fail "the desktop entry's $exec_line does not start /usr/bin/phonebook"

man_text=$(MANWIDTH=80 man -l -P cat /usr/share/man/man1/phonebook.1.gz 2>&1) ||
    fail "man cannot show the manual page: $man_text"
[[ $man_text == *"phonebook - small phone-book window"* && $man_text == *"--version"* ]] ||
    fail "the manual page lacks its name or --version:$(printf '\n%s' "$man_text")"
[[ $(/usr/bin/phonebook --version) == "phonebook $(dpkg-deb -f "$deb" Version)" ]] ||
    fail "/usr/bin/phonebook --version does not name the package's version"

step "running the installed /usr/bin/phonebook"
tests/e2e/window_e2e.sh /usr/bin/phonebook "$build_dir/tests/ListReference" "$work/installed.png" || fail "the installed program did not pass"

remove_package || exit 1
echo "package-test: OK: $(basename "$deb") builds, installs, runs and is removed again"
