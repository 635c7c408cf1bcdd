#!/usr/bin/env bash
# Where the real window opens, read from the X server: on a private Xvfb of the given size with openbox,
# the window's frame (its client area from xwininfo, widened by _NET_FRAME_EXTENTS) must lie wholly on
# the screen; it is at its declared place (515,137 at scale 1, times the scale otherwise) on each axis
# where it fits there, else it touches the screen's far edge (moved no more than needed), and it keeps its
# declared client size (862x606, times the scale) on each axis where the frame fits, else the frame spans
# the screen. Prints the frame it found.
# Usage: placement_e2e.sh <phonebook-executable> <WIDTHxHEIGHT> [QT_SCALE_FACTOR]
#        placement_e2e.sh --bare <phonebook-executable> <WIDTHxHEIGHT> <MONITORS|-> <WORKAREA|-> <WxH+X+Y>
#   --bare: no window manager (the frame is the client area); the server keeps what is set on it.
#   MONITORS, "WxH+X+Y,WxH+X+Y": the screen cut into RandR monitors, the first one primary (it keeps the
#   screen's output); WORKAREA, "X,Y,W,H": the root's _NET_WORKAREA, as a panel leaves it. The window must
#   stand exactly at the frame given.
set -euo pipefail

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

bare=
if [[ ${1:-} == --bare ]]; then
    [[ $# -eq 6 ]] || fail "usage: $0 --bare <phonebook-executable> <WIDTHxHEIGHT> <MONITORS|-> <WORKAREA|-> <WxH+X+Y>"
    bare=1
    monitors=$4 workarea=$5 expected=$6
    set -- "$2" "$3"
fi
[[ $# -ge 2 && -x $1 && $2 =~ ^([0-9]+)x([0-9]+)$ ]] ||
    fail "usage: $0 <phonebook-executable> <WIDTHxHEIGHT> [QT_SCALE_FACTOR]"
exe=$1
screen_w=${BASH_REMATCH[1]}
screen_h=${BASH_REMATCH[2]}
scale=${3:-1}

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=tests/e2e/x_session.sh
source "$here/x_session.sh"

app_pid=
work=$(mktemp -d)
cleanup() {
    stop_process "$app_pid"
    xsession_stop
    rm -rf "$work"
}
cleanup_on_exit cleanup
app_exited() {
    ! kill -0 "$app_pid" 2>/dev/null
}
app_output() {
    if [[ -s $work/app.log ]]; then
        printf '\n--- program output ---\n%s' "$(cat "$work/app.log")"
    fi
}

if [[ -n $bare ]]; then
    xsession_start --dbus -- -screen 0 "${screen_w}x${screen_h}x24"
    if [[ $monitors != - ]]; then
        output=screen
        IFS=, read -ra parts <<<"$monitors"
        for i in "${!parts[@]}"; do
            [[ ${parts[$i]} =~ ^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$ ]] || fail "bad monitor ${parts[$i]}"
            # Millimetres at 96 dpi; the first monitor takes the screen's output, the others none.
            mon_w=${BASH_REMATCH[1]} mon_h=${BASH_REMATCH[2]}
            geometry="$mon_w/$((mon_w * 254 / 960))x$mon_h/$((mon_h * 254 / 960))"
            xrandr --setmonitor "m$i" "$geometry+${BASH_REMATCH[3]}+${BASH_REMATCH[4]}" "$output" >/dev/null
            output=none
        done
        xrandr --output screen --primary
    fi
    if [[ $workarea != - ]]; then
        xprop -root -f _NET_WORKAREA 32c -set _NET_WORKAREA "${workarea//,/, }"
    fi
    QT_QPA_PLATFORM=xcb "$exe" >"$work/app.log" 2>&1 &
    app_pid=$!
    wid=$(find_window Form1)
    # shellcheck disable=SC2317 # run by wait_until
    bare_frame() {
        local info
        info=$(xwininfo -id "$wid") || return 1
        printf '%sx%s+%s+%s\n' "$(sed -n 's/.*Width: *//p' <<<"$info")" "$(sed -n 's/.*Height: *//p' <<<"$info")" \
            "$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$info")" "$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$info")"
    }
    # shellcheck disable=SC2317 # run by wait_until
    at_expected() {
        [[ $(bare_frame) == "$expected" ]]
    }
    wait_until 5 at_expected ||
        fail "monitors $monitors, work area $workarea: the window is at $(bare_frame), not at $expected$(app_output)"
    echo "OK: monitors $monitors, work area $workarea: the window is at $expected"
    exit 0
fi
xsession_start --wm --dbus -- -screen 0 "${screen_w}x${screen_h}x24"
QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=$scale "$exe" >"$work/app.log" 2>&1 &
app_pid=$!
wid=$(find_window Form1)

# Declared values in device pixels. A logical pixel rounds to device pixels either way, so a frame moved
# or shrunk to the screen's edge may stop up to 3 device pixels short of it (but never beyond).
scaled() {
    awk -v v="$1" -v s="$scale" 'BEGIN { printf "%d", v * s + 0.5 }'
}
near() {
    local d=$(($1 - $2))
    [[ ${d#-} -le 2 ]]
}
check_axis() {
    local name=$1 start=$2 length=$3 client=$4 screen=$5 declared_start declared_client border
    declared_start=$(scaled "$6")
    declared_client=$(scaled "$7")
    border=$((length - client))
    [[ $start -ge 0 && $((start + length)) -le $screen ]] ||
        fail "$name: the frame ($start, length $length) leaves the screen (0..$screen)"
    if [[ $((declared_client + border)) -le $screen ]]; then
        near "$client" "$declared_client" || fail "$name: client $client, declared $declared_client, yet it fits"
    else
        [[ $length -ge $((screen - 3)) ]] || fail "$name: a frame too large for the screen is $length, not $screen"
    fi
    if [[ $((declared_start + length)) -le $screen ]]; then
        near "$start" "$declared_start" || fail "$name: at $start, not at its declared $declared_start"
    else
        [[ $((start + length)) -ge $((screen - 3)) ]] ||
            fail "$name: moved to $start, further than the $((screen - length)) that fits"
    fi
}
check_frame() {
    frame=$(frame_of "$wid") || fail "could not read the frame of window $wid$(app_output)"
    read -r fx fy fw fh cw ch <<<"$frame"
    check_axis x "$fx" "$fw" "$cw" "$screen_w" 515 862
    check_axis y "$fy" "$fh" "$ch" "$screen_h" 137 606
}
# The frame settles once the window manager has framed the window and the program has fitted it to the
# frame's real size: until then it may be anywhere.
for _ in $(seq 50); do
    (check_frame 2>/dev/null) && break
    sleep 0.1
done
check_frame
echo "screen ${screen_w}x${screen_h} at scale $scale: frame ${fw}x${fh}+${fx}+${fy}, client ${cw}x${ch}"
echo "OK: the whole frame is on the screen"
