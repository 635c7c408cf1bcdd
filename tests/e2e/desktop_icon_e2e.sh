#!/usr/bin/env bash
# What the desktop gets of the real window on a private Xvfb with openbox: its icon at every size the package
# installs (_NET_WM_ICON holds 16 to 256 px, so that the window list and the switcher need not scale one
# down) unless the user gave one with -icon or -qwindowicon, and the end of its start-up notification: launched as a desktop entry with StartupNotify=true
# launches it (DESKTOP_STARTUP_ID set), the program sends "remove: ID=<id>" to the root window as the window
# appears (_NET_STARTUP_INFO_BEGIN and its continuations, 20 bytes each), so the launch feedback ends.
# Usage: desktop_icon_e2e.sh <phonebook-executable> <desktop-entry>
set -euo pipefail

fail() {
    echo "FAIL: $*" >&2
    exit 1
}
[[ $# -eq 2 && -x $1 && -f $2 ]] || fail "usage: $0 <phonebook-executable> <desktop-entry>"
exe=$1
entry=$2

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=tests/e2e/x_session.sh
source "$here/x_session.sh"

grep -qx 'StartupNotify=true' "$entry" || fail "$entry does not ask for start-up notification"

xsession_scratch
xsession_program_helpers
xsession_start --wm -- -screen 0 1920x1080x24

# Messages to the root window, as a launcher's monitor sees them.
xev -root -event property >"$work/root.log" 2>&1 &
watcher=$!
wait_until 5 grep -q . "$work/root.log" || true
# An id of 57 bytes: "remove: ID=" and it, and the closing zero, take 4 messages of 20 bytes.
id=phonebook-e2e-$$-startup-notification-check_TIME12345678
id=${id:0:57}
DESKTOP_STARTUP_ID=$id QT_QPA_PLATFORM=xcb "$exe" >"$work/app.log" 2>&1 &
app_pid=$!
wid=$(find_window Form1)

# shellcheck disable=SC2317 # run by wait_until
messages() {
    grep -A1 '^ClientMessage' "$work/root.log" | grep -o '(_NET_STARTUP_INFO[A-Z_]*)' | tr '\n' ' '
}
# shellcheck disable=SC2317 # run by wait_until
all_sent() {
    [[ $(messages) == "(_NET_STARTUP_INFO_BEGIN) (_NET_STARTUP_INFO) (_NET_STARTUP_INFO) (_NET_STARTUP_INFO) " ]]
}
wait_until 5 all_sent || fail "no start-up notification of $((11 + ${#id} + 1)) bytes reached the root window: $(messages)"
echo "ok: the start-up notification ended as the window appeared: $(messages)"

# The icon follows the first paint.
# shellcheck disable=SC2317 # run by wait_until
icon_sizes() {
    xprop -len 1000000000 -id "$wid" _NET_WM_ICON 2>/dev/null | grep -o 'Icon ([0-9]* x [0-9]*)' |
        sed 's/Icon (\([0-9]*\) x \([0-9]*\))/\1x\2/' | tr '\n' ' '
}
# shellcheck disable=SC2317 # run by wait_until
every_size() {
    [[ $(icon_sizes) == "16x16 24x24 32x32 48x48 64x64 128x128 256x256 " ]]
}
wait_until 5 every_size || fail "the window's _NET_WM_ICON holds '$(icon_sizes)', not 16 to 256 px"
echo "ok: _NET_WM_ICON holds $(icon_sizes)"
stop_process "$app_pid" "$watcher"

# An icon the user gives on the command line wins over the program's.
convert -size 40x40 xc:red "$work/user-icon.png"
for option in -icon -qwindowicon; do
    QT_QPA_PLATFORM=xcb "$exe" "$option" "$work/user-icon.png" >"$work/app.log" 2>&1 &
    app_pid=$!
    wid=$(find_window Form1)
    # Time for the program's own icon, which follows the first paint, to have replaced it by mistake.
    sleep 1
    [[ $(icon_sizes) == "40x40 " ]] || fail "$option: the window's _NET_WM_ICON holds '$(icon_sizes)', not the user's 40x40"
    stop_process "$app_pid"
    echo "ok: $option: _NET_WM_ICON holds the user's icon alone"
done
echo "OK: the window's icon at every size unless the user gave one, and its start-up notification ended"
