#!/usr/bin/env bash
# A place the user gives the window on the command line wins over the layout's, as X11 programs take it:
# on a private 1920x1080 Xvfb with openbox, each -geometry / -qwindowgeometry of the table below must put
# the window's frame (its client area from xwininfo, widened by _NET_FRAME_EXTENTS) where X11 says: "+X+Y"
# the frame's top left at X,Y, "-X" / "-Y" its right / bottom edge X / Y pixels from the screen's, the
# last option given winning; a size alone leaves the layout's place (515,137); and a place the frame does
# not fit at is moved as little as keeps it on the screen. A size is taken as the client area's.
# Usage: user_position_e2e.sh <phonebook-executable>
set -euo pipefail

fail() {
    echo "FAIL: $*" >&2
    exit 1
}
[[ $# -eq 1 && -x $1 ]] || fail "usage: $0 <phonebook-executable>"
exe=$1

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=tests/e2e/x_session.sh
source "$here/x_session.sh"

xsession_scratch
xsession_program_helpers
screen_w=1920
screen_h=1080
xsession_start --wm -- -screen 0 "${screen_w}x${screen_h}x24"

framed() {
    frame=$(frame_of "$wid") && [[ -n $frame ]]
}

# Each case: the arguments | where the frame's left and top must be, as X11 places it (R and B stand for
# the screen's width and height less the frame's) | the client area.
while IFS='|' read -r arguments place client; do
    # shellcheck disable=SC2086 # one argument a word
    QT_QPA_PLATFORM=xcb "$exe" $arguments >"$work/app.log" 2>&1 &
    app_pid=$!
    wid=$(find_window Form1)
    wait_until 10 framed || fail "$arguments: the window manager framed no window"
    # The program places its window once it is framed: give it 5 s to get there, then see that it stays.
    # Where the frame has been on the way, for a failure: each place it was seen at, in seconds from here.
    trail=
    last=
    framed_at=$SECONDS
    # shellcheck disable=SC2317 # run by wait_until
    placed() {
        frame=$(frame_of "$wid") || return 1
        read -r x y w h client_w client_h <<<"$frame"
        if [[ "${w}x$h at $x,$y" != "$last" ]]; then
            last="${w}x$h at $x,$y"
            trail+="; $last after $((SECONDS - framed_at)) s"
        fi
        read -r want_x want_y <<<"$place"
        want_x=$((${want_x//R/$((screen_w - w))}))
        want_y=$((${want_y//B/$((screen_h - h))}))
        [[ "$x $y" == "$want_x $want_y" && ${client_w}x$client_h == "$client" ]]
    }
    wait_until 5 placed && sleep 0.5 && placed ||
        fail "'$arguments': the frame is ${w}x$h at $x,$y around a client area of ${client_w}x$client_h;" \
            "expected at $want_x,$want_y around $client (frames seen: ${trail#; })$(app_output)"
    stop_process "$app_pid"
    app_pid=
    echo "ok: '$arguments' -> frame ${w}x$h at $x,$y, client ${client_w}x$client_h"
done <<'TABLE'
|515 137|862x606
-geometry +100+100|100 100|862x606
-geometry 500x400+100+100|100 100|500x400
--geometry 500x400+100+100|100 100|500x400
-qwindowgeometry +100+100|100 100|862x606
-geometry 500x400|515 137|500x400
-geometry -0-0|R B|862x606
-geometry 640x480-10+20|R-10 20|640x480
-geometry +10-30|10 B-30|862x606
-geometry =+0+0|0 0|862x606
-qwindowgeometry +50+60 -geometry +100+100|100 100|862x606
-geometry +1800+1000|R B|862x606
TABLE
echo "OK: the user's place wins over the layout's, on the screen"
