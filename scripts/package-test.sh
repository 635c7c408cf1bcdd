#!/usr/bin/env bash
# Checks what a user gets: builds Release, installs into a scratch prefix and checks the files there, builds
# the .deb, checks it with lintian (any error or warning fails; it must be the hardened build), installs it
# with dpkg, reads its manual page, runs the installed program once on a private Xvfb (one window, presses,
# alt+F4, exit code 0), and removes the package again. dpkg works in a root of the test's own, whose
# database starts as a copy of this machine's, so that the package's dependencies must be met by what is
# installed here; the machine's own packages (a phonebook installed on it too) and another run beside this
# one are never touched. Needs no root.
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


scripts/install-deps.sh
for tool in desktop-file-validate:desktop-file-utils appstreamcli:appstream cpack:cmake identify:imagemagick \
    dpkg-deb:dpkg lintian:lintian readelf:binutils; do
    command -v "${tool%%:*}" >/dev/null || fail "${tool%%:*} is not installed (Debian package ${tool#*:})"
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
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
# Its cache of ELF data stays behind in TMPDIR: here, that is the scratch folder.
TMPDIR=$work lintian --fail-on error,warning --display-info --pedantic "$deb" >"$work/lintian.log" 2>&1 ||
    lintian_status=$?
grep -v '^running with root privileges is not recommended!$' "$work/lintian.log" >&2 || true
[[ $lintian_status -eq 0 ]] || fail "lintian reports errors or warnings on $deb (above)"
# What lintian does not see: the binary is the hardened build (bound now, with checked functions).
dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/bin/phonebook >"$work/phonebook.bin"
dynamic=$(readelf -d --dyn-syms -W "$work/phonebook.bin")
grep -q 'FLAGS_1.*NOW' <<<"$dynamic" || fail "/usr/bin/phonebook is not linked with -z now"
grep -q ' __[a-z_]*_chk@' <<<"$dynamic" ||
    fail "/usr/bin/phonebook calls no checked function: built without -D_FORTIFY_SOURCE"

# The root's database: this machine's packages, but for a phonebook of its own, and nothing else of dpkg's
# (no file triggers: the machine's icon and menu caches are not ours to rebuild).
target=$work/target
admin=$target/var/lib/dpkg
mkdir -p "$admin/info" "$admin/updates" "$admin/triggers"
awk -v RS= -v ORS='\n\n' '!/^Package: phonebook\n/' /var/lib/dpkg/status >"$admin/status"
touch "$admin/available"
dpkg_target() {
    local options=(--root="$target" --log=/dev/null)
    [[ $EUID -eq 0 ]] || options+=(--force-not-root)
    # It insists on finding ldconfig and start-stop-daemon, which a normal user's PATH leaves out.
    PATH=$PATH:/usr/local/sbin:/usr/sbin:/sbin dpkg "${options[@]}" "$@"
}
package_installed() {
    [[ $(dpkg-query --admindir="$admin" -W -f='${db:Status-Status}' phonebook 2>/dev/null || true) == installed ]]
}

step "installing $(basename "$deb") with dpkg into $target"
dpkg_target --install "$deb" >"$work/dpkg.log" 2>&1 ||
    fail "dpkg --install failed:$(printf '\n%s' "$(cat "$work/dpkg.log")")"
package_installed || fail "dpkg --install succeeded, but the package phonebook is not installed"
check_tree "$target/usr" "$id"
exec_line=$(grep -m1 '^Exec=' "$target/usr/share/applications/$id.desktop")
[[ $(PATH=$target/usr/bin:$PATH command -v "${exec_line#Exec=}") == "$target/usr/bin/phonebook" ]] ||
    fail "the desktop entry's $exec_line does not start the installed phonebook"

man_text=$(MANWIDTH=80 man -l -P cat "$target/usr/share/man/man1/phonebook.1.gz" 2>&1) ||
    fail "man cannot show the manual page: $man_text"
[[ $man_text == *"phonebook - small phone-book window"* && $man_text == *"--version"* ]] ||
    fail "the manual page lacks its name or --version:$(printf '\n%s' "$man_text")"
[[ $("$target/usr/bin/phonebook" --version) == "phonebook $(dpkg-deb -f "$deb" Version)" ]] ||
    fail "the installed phonebook --version does not name the package's version"

step "running the installed $target/usr/bin/phonebook"
tests/e2e/window_e2e.sh "$target/usr/bin/phonebook" "$build_dir/tests/ListReference" "$work/installed.png" ||
    fail "the installed program did not pass"

step "removing the package"
dpkg_target --purge phonebook >"$work/purge.log" 2>&1 ||
    fail "dpkg --purge phonebook failed:$(printf '\n%s' "$(cat "$work/purge.log")")"
left=$(find "$target" -path "$admin" -prune -o ! -type d -print)
if package_installed || [[ -n $left ]]; then
    fail "the package is still installed, or left files behind, after dpkg --purge:$(printf '\n%s' "$left")"
fi
echo "package-test: OK: $(basename "$deb") builds, installs, runs and is removed again"
