#!/usr/bin/env bash
# Reads the real executable the way a screen reader does: in a private D-Bus session with its own
# accessibility bus, on a private Xvfb with openbox, a client reads and drives it: atspi_walk.py (the
# default) presses "노드 추가" three times through AT-SPI, reads the list back cell by cell and follows the
# keyboard focus; atspi_events.py checks the events a reader is sent; orca_speech.py runs Orca itself and
# checks what it says. Then alt+F4 closes the window and the program must exit with status 0. Prints what
# the client read.
# Usage: atspi_e2e.sh [--client atspi_walk.py|atspi_events.py|orca_speech.py] <phonebook-executable>
#        [client options, e.g. --expect-rows 4]
set -euo pipefail

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=tests/e2e/x_session.sh
source "$here/x_session.sh"

# Outside the session: check, make the private directories, and run the rest of this script in a
# D-Bus session of its own; what its daemons print goes to a log rather than into the test's output.
client=atspi_walk.py
if [[ ${1:-} == --client ]]; then
    client=${2:?--client needs a script}
    shift 2
fi
if [[ -z ${PHONEBOOK_ATSPI_WORK:-} ]]; then
    if [[ $# -lt 1 ]]; then
        echo "usage: $0 [--client SCRIPT] <phonebook-executable> [client options]" >&2
        exit 2
    fi
    [[ -f $here/$client ]] || fail "no client $client in $here"
    [[ -x $1 ]] || fail "not an executable: $1"
    for tool in dbus-run-session Xvfb openbox xdotool xprop /usr/libexec/at-spi-bus-launcher; do
        command -v "$tool" >/dev/null || fail "$tool is not installed (see scripts/install-deps.sh)"
    done
    # The python3 on PATH may be another interpreter, without the distribution's bindings.
    /usr/bin/python3 -c 'import pyatspi' 2>/dev/null ||
        fail "/usr/bin/python3 cannot import pyatspi (python3-pyatspi, gir1.2-atspi-2.0)"

    started=$(date +%s%N)
    work=$(mktemp -d)
    session_pid=
    # shellcheck disable=SC2317 # run at exit
    finish() {
        stop_process "$session_pid"
        rm -rf "$work"
    }
    cleanup_on_exit finish
    # The accessibility bus puts its socket here too, and a desktop's bus named in the environment would
    # be used instead of the session's own: nothing is shared with a desktop session.
    mkdir -m 700 "$work/runtime"
    unset AT_SPI_BUS_ADDRESS
    # In the background, because bash runs a trap only once the foreground command has ended; timeout
    # hands a signal on to the whole session.
    PHONEBOOK_ATSPI_WORK=$work XDG_RUNTIME_DIR=$work/runtime timeout -k 5 45 \
        dbus-run-session -- "$0" --client "$client" "$@" 8>&1 9>&2 >"$work/session.log" 2>&1 &
    session_pid=$!
    status=0
    wait "$session_pid" || status=$?
    session_pid=
    if [[ $status -eq 124 || $status -eq 137 ]]; then
        echo "FAIL: the run took longer than 45 s" >&2
    fi
    if [[ $status -ne 0 && -s $work/session.log ]]; then
        printf -- '--- D-Bus session log ---\n%s\n' "$(cat "$work/session.log")" >&2
    fi
    if [[ $status -eq 0 ]]; then
        echo "OK: read through AT-SPI and closed with status 0 in $((($(date +%s%N) - started) / 1000000)) ms"
    fi
    exit "$status"
fi

# Inside the session: our own output goes to the caller's again.
exec 1>&8 2>&9 8>&- 9>&-
exe=$1
shift
work=$PHONEBOOK_ATSPI_WORK
unset PHONEBOOK_ATSPI_WORK

app_pid=
walker_pid=
cleanup() {
    stop_process "$walker_pid" "$app_pid"
    xsession_stop
}
cleanup_on_exit cleanup

# The window manager activates the new window, so that typed keys reach it, and makes alt+F4 close it.
# The session's bus and runtime directory are the ones made outside.
xsession_start --wm --keep-runtime-dir

# Qt joins the accessibility bus only when a screen reader is known to run, or when told to always.
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_QPA_PLATFORM=xcb "$exe" >"$work/app.log" 2>&1 &
app_pid=$!
# shellcheck disable=SC2317 # run by wait_until
app_exited() {
    ! kill -0 "$app_pid" 2>/dev/null
}
app_output() {
    if [[ -s $work/app.log ]]; then
        printf '\n--- program output ---\n%s' "$(cat "$work/app.log")"
    fi
}

# In the background for the same reason as the session.
PHONEBOOK_ATSPI_WORK=$work timeout -k 2 35 /usr/bin/python3 "$here/$client" --pid "$app_pid" "$@" &
walker_pid=$!
walk_status=0
wait "$walker_pid" || walk_status=$?
walker_pid=
[[ $walk_status -ne 124 ]] || fail "$client did not finish within 35 s$(app_output)"
[[ $walk_status -eq 0 ]] || fail "$client failed (status $walk_status)$(app_output)"

# Close it the way a user does; the manager only sends alt+F4's close to the active window.
app_exited && fail "the program exited during the walk$(app_output)"
wid=$(timeout 5 xdotool search --onlyvisible --name '^Form1$' 2>/dev/null | head -n 1) || true
[[ -n $wid ]] || fail "no visible X window titled 'Form1' to close"
close_by_keyboard "$wid" 10
status=0
wait "$app_pid" || status=$?
app_pid=
[[ $status -eq 0 ]] || fail "the program exited with status $status after alt+F4$(app_output)"
echo "closed by alt+F4: exit status 0"
