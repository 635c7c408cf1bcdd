#!/usr/bin/env bash
# Installs what is missing, builds, and starts the phone book.
# With no reachable X display (or with --headless) it shows the program working on a private Xvfb instead:
# adds three nodes, saves a screenshot to out/phonebook.png and closes the window.
# Usage: scripts/run.sh [--headless] [program args...]
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

headless=false
if [[ ${1:-} == --headless ]]; then
    headless=true
    shift
fi

scripts/install-deps.sh
scripts/build.sh build

exe=$root/build/app/phonebook
if [[ ! -x $exe ]]; then
    echo "run: the build did not produce $exe" >&2
    exit 1
fi

if ! $headless; then
    if [[ -n ${DISPLAY:-} ]] && xdpyinfo >/dev/null 2>&1; then
        exec "$exe" "$@"
    fi
    echo "run: no X display is reachable (DISPLAY='${DISPLAY:-}'), so the program runs on a private Xvfb;" \
        "a screenshot will be saved instead of showing a window." >&2
fi

screenshot=$root/out/phonebook.png
fail() {
    echo "run: $*" >&2
    exit 1
}
# shellcheck source=tests/e2e/x_session.sh
source "$root/tests/e2e/x_session.sh"

app_pid=
# shellcheck disable=SC2317 # run by the trap
cleanup() {
    stop_process "$app_pid"
    xsession_stop
}
trap cleanup EXIT

xsession_start --keep-runtime-dir
# A window manager, so the window can be closed the way a user does (alt+F4).
have_wm=true
if ! xsession_start_wm; then
    echo "run: openbox did not start; the window will be terminated instead of closed" >&2
    have_wm=false
fi

QT_QPA_PLATFORM=xcb "$exe" "$@" &
app_pid=$!
app_exited() {
    ! kill -0 "$app_pid" 2>/dev/null
}

wid=$(timeout 20 xdotool search --sync --onlyvisible --name '^Form1$' 2>/dev/null | head -n 1) || true
if [[ -z $wid ]]; then
    if app_exited; then
        fail "the program exited before showing its window"
    fi
    fail "no visible window named 'Form1' appeared within 20 s"
fi
sleep 0.3 # let the window manager finish placing it

# Absolute position of the client area; xdotool's own geometry counts a window manager's frame twice.
read -r left top < <(xwininfo -id "$wid" |
    awk '/Absolute upper-left X:/ { x = $NF } /Absolute upper-left Y:/ { y = $NF } END { print x, y }')
[[ -n $left && -n $top ]] || fail "cannot read the position of window $wid"

# The "노드 추가" button covers client x 32..129, y 8..33; click its middle, slower than a double click.
for _ in 1 2 3; do
    xdotool mousemove $((left + 80)) $((top + 20)) click 1
    sleep 0.5
done

mkdir -p "$(dirname "$screenshot")"
import -window "$wid" "$screenshot"

if $have_wm; then
    xdotool windowactivate --sync "$wid" 2>/dev/null || true
    xdotool key --clearmodifiers alt+F4
    if ! wait_until 10 app_exited; then
        echo "run: the window did not close on alt+F4; terminating the program" >&2
    fi
fi
status=0
if ! app_exited; then
    kill "$app_pid"
    wait "$app_pid" || true
    status=1
else
    wait "$app_pid" || status=$?
fi
app_pid=

echo "run: screenshot saved to $screenshot"
if [[ $status -ne 0 ]]; then
    echo "run: the program did not exit cleanly (status $status)" >&2
fi
exit "$status"
