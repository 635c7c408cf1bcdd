# shellcheck shell=bash
# A private X session for the scripts that drive the real program; sourced, not run.
#   xsession_start [--wm] [--dbus] [--keep-runtime-dir] [-- XVFB_ARG...]
#       Xvfb on a display it picks itself (DISPLAY is exported; the server keeps what is set on it, with
#       no reset between clients), and a private XDG_RUNTIME_DIR (with
#       --keep-runtime-dir only when the caller has none). --wm adds openbox, --dbus a session bus
#       (DBUS_SESSION_BUS_ADDRESS). Each part gets 10 s to come up.
#   xsession_start_wm    openbox alone, for a caller that can do without it: returns 1 with the reason
#                        in xsession_error instead of failing.
#   xsession_stop        ends what was started, newest first, and removes the session's files; safe to repeat.
#   wait_until SECONDS CMD...  polls CMD every 50 ms until it succeeds; returns 1 once SECONDS have passed.
#   stop_process PID...        ends and reaps those of the processes still running; empty PIDs are skipped.
#   cleanup_on_exit FUNCTION   runs FUNCTION whenever the script ends, INT (status 130) and TERM (143) too.
#   find_window TITLE [SECONDS]  prints the id of the visible window titled exactly TITLE once there is one
#                        (20 s unless told), or fails; stops waiting as soon as the caller's app_exited
#                        says the program has gone, and adds the caller's app_output to the failure.
#   close_by_keyboard WID SECONDS  closes window WID the way a user does: alt+F4, taken by the window manager
#                        (a session started with --wm) once WID is its active window and has the keyboard
#                        focus; then waits up to SECONDS for the caller's app_exited. An F4 press that reaches
#                        the window itself was missed by the manager's key grab, so no close was asked for:
#                        it is sent again, up to 5 times in all. Fails saying whether the window was still
#                        shown (the close went unanswered) or gone (the program did not end after it).
#   xsession_program_helpers  defines the caller's app_exited (the program $app_pid has gone) and app_output
#                        (what it wrote to $work/app.log, for a failure message) for a program run that way.
#   frame_of WID         prints window WID's frame (x y width height, its client area from xwininfo widened
#                        by _NET_FRAME_EXTENTS) and its client's width and height; returns 1 until the window
#                        manager has framed it.
# Whatever is fatal goes through the caller's fail MESSAGE, which must print it and exit.

xsession_dir=
xsession_error=
xsession_xvfb_pid=
xsession_wm_pid=
xsession_bus_pid=

wait_until() {
    local tries=$(($1 * 20))
    shift
    until "$@"; do
        tries=$((tries - 1))
        [[ $tries -gt 0 ]] || return 1
        sleep 0.05
    done
}

stop_process() {
    local pid
    for pid in "$@"; do
        if [[ -n $pid ]] && kill -0 "$pid" 2>/dev/null; then
            kill "$pid" 2>/dev/null || true
            wait "$pid" 2>/dev/null || true
        fi
    done
}

find_window() {
    local title=$1 seconds=${2:-20} found errors search_pid left
    local end=$((SECONDS + seconds))
    found=$(mktemp)
    errors=$(mktemp)
    # shellcheck disable=SC2317 # run by wait_until
    _window_or_exit() {
        [[ -s $found ]] || app_exited || ! kill -0 "$search_pid" 2>/dev/null
    }
    # The search runs aside so that a program dying early fails at once instead of after the timeout. A
    # window that goes while xdotool walks the tree ends it with BadWindow: it is searched for again.
    while left=$((end - SECONDS)) && [[ $left -gt 0 ]]; do
        timeout "$left" xdotool search --sync --onlyvisible --name "^$title\$" >"$found" 2>"$errors" &
        search_pid=$!
        wait_until $((left + 1)) _window_or_exit || true
        kill "$search_pid" 2>/dev/null || true
        wait "$search_pid" 2>/dev/null || true
        if [[ -s $found ]] || app_exited; then
            break
        fi
        sleep 0.05
    done
    local wid last_error
    wid=$(head -n 1 "$found")
    last_error=$(head -n 2 "$errors" | tr '\n' ' ')
    rm -f "$found" "$errors"
    if [[ -z $wid ]]; then
        app_exited && fail "the program exited before showing a window titled '$title'$(app_output)"
        fail "no visible window titled '$title' appeared within $seconds s${last_error:+ (xdotool: $last_error)}$(app_output)"
    fi
    echo "$wid"
}

xsession_program_helpers() {
    app_exited() {
        ! kill -0 "$app_pid" 2>/dev/null
    }
    app_output() {
        if [[ -s $work/app.log ]]; then
            printf '\n--- program output ---\n%s' "$(cat "$work/app.log")"
        fi
    }
}

frame_of() {
    local info extents x y w h l r t b
    info=$(xwininfo -id "$1") || return 1
    extents=$(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= *//p' | tr -d ' ')
    [[ -n $extents ]] || return 1
    x=$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$info")
    y=$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$info")
    w=$(sed -n 's/.*Width: *//p' <<<"$info")
    h=$(sed -n 's/.*Height: *//p' <<<"$info")
    IFS=, read -r l r t b <<<"$extents"
    echo "$((x - l)) $((y - t)) $((w + l + r)) $((h + t + b)) $w $h"
}

# True once window $1 is the manager's active window and has the keyboard focus.
_xsession_focused() {
    [[ $(xdotool getwindowfocus 2>/dev/null) == "$1" ]] &&
        xprop -root _NET_ACTIVE_WINDOW 2>/dev/null | grep -q "# $(printf '0x%x' "$1")\$"
}

# Lines of file $1 that name key $2 (as xev prints it).
_xsession_key_lines() {
    grep -c "keysym $2)" "$1" 2>/dev/null || true
}

# True once key $3 has reached the watched window more often than $2 times, or the program has gone.
_xsession_key_or_exit() {
    [[ $(_xsession_key_lines "$1" "$3") -gt $2 ]] || app_exited
}

close_by_keyboard() {
    local wid=$1 seconds=$2 watch=$xsession_dir/keys.log watcher seen missed='' tries=0 start=$SECONDS
    xdotool windowactivate --sync "$wid" >/dev/null 2>&1 || true
    wait_until 10 _xsession_focused "$wid" ||
        fail "window $wid was not the active window with the keyboard focus within 10 s, so alt+F4 could not close it"
    # What reaches the window itself; a key the manager takes does not. The watch is in place once it has
    # seen a key that the program ignores.
    xev -id "$wid" -event keyboard >"$watch" 2>&1 &
    watcher=$!
    # shellcheck disable=SC2317 # run by wait_until
    _shift_seen() {
        xdotool key shift
        [[ $(_xsession_key_lines "$watch" '0xffe1, Shift_L') -gt 0 ]]
    }
    wait_until 5 _shift_seen || fail "cannot watch the keys that reach window $wid"
    while :; do
        tries=$((tries + 1))
        seen=$(_xsession_key_lines "$watch" '0xffc1, F4')
        xdotool key --clearmodifiers alt+F4
        wait_until 3 _xsession_key_or_exit "$watch" "$seen" '0xffc1, F4' || true
        missed=
        [[ $(_xsession_key_lines "$watch" '0xffc1, F4') -le $seen ]] || missed=1
        if app_exited || [[ -z $missed || $tries -ge 5 ]]; then
            break
        fi
        echo "note: alt+F4 reached window $wid itself, not the window manager; sent again" >&2
        sleep 0.5
    done
    wait_until $((seconds - (SECONDS - start))) app_exited || true
    stop_process "$watcher"
    app_exited && return 0
    [[ -z $missed ]] || fail "alt+F4 reached window $wid itself $tries times and never the window manager"
    if xwininfo -id "$wid" 2>/dev/null | grep -q IsViewable; then
        fail "the program did not exit within $seconds s of alt+F4: its window is still shown, the close" \
            "went unanswered$(app_output)"
    fi
    fail "the program did not exit within $seconds s of alt+F4: its window has gone, but the program did" \
        "not end$(app_output)"
}

cleanup_on_exit() {
    # shellcheck disable=SC2064 # the function's name is meant to be fixed now
    trap "$1" EXIT
    trap 'exit 130' INT
    trap 'exit 143' TERM
}

# A script's scratch folder, $work, and the program's pid, $app_pid (empty until the script starts it):
# when the script ends, the program is stopped, the X session closed and the folder removed.
xsession_scratch() {
    work=$(mktemp -d)
    app_pid=
    cleanup_on_exit _xsession_scratch_cleanup
}
_xsession_scratch_cleanup() {
    stop_process "$app_pid"
    xsession_stop
    rm -rf "$work"
}

# True once process $1 has gone or CMD ($2...) succeeds.
_xsession_settled() {
    ! kill -0 "$1" 2>/dev/null || "${@:2}"
}

# Waits up to 10 s for CMD to succeed while process PID runs; what went wrong goes to xsession_error.
# Usage: _xsession_await NAME PID LOG "VERB PHRASE" CMD...
_xsession_await() {
    local name=$1 pid=$2 log=$3 verb=$4
    shift 4
    if ! wait_until 10 _xsession_settled "$pid" "$@"; then
        xsession_error="$name did not $verb within 10 s"
        return 1
    fi
    if ! kill -0 "$pid" 2>/dev/null; then
        xsession_error="$name exited: $(cat "$log")"
        return 1
    fi
}

_xsession_display_written() {
    grep -qx '[0-9]\+' "$xsession_dir/display"
}

# What became of the X server, for a failure of a client that could not reach it; without the lines of the
# displays it found taken.
_xsession_xvfb_state() {
    local state=gone
    ! kill -0 "$xsession_xvfb_pid" 2>/dev/null || state=running
    printf '\n--- Xvfb on %s: %s; its log ---\n%s' "$DISPLAY" "$state" "$(grep -v 'server already running\|SocketCreateListener() failed' "$xsession_dir/xvfb.log" | tail -n 20)"
}

_xsession_wm_ready() {
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'
}

xsession_start() {
    local wm='' dbus='' keep_runtime_dir=''
    while [[ $# -gt 0 ]]; do
        case $1 in
        --wm) wm=1 ;;
        --dbus) dbus=1 ;;
        --keep-runtime-dir) keep_runtime_dir=1 ;;
        --)
            shift
            break
            ;;
        *) fail "xsession_start: unknown option $1" ;;
        esac
        shift
    done
    xsession_dir=$(mktemp -d)

    # -displayfd: Xvfb writes the display's number once it accepts connections, so no number can clash.
    # -noreset: a server resets when its last client leaves, and a client connecting meanwhile is turned
    # away; the readiness probes come and go while the window manager or the program is still starting.
    Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp -noreset "$@" \
        3>"$xsession_dir/display" 2>"$xsession_dir/xvfb.log" &
    xsession_xvfb_pid=$!
    _xsession_await Xvfb "$xsession_xvfb_pid" "$xsession_dir/xvfb.log" start _xsession_display_written ||
        fail "$xsession_error"
    DISPLAY=:$(cat "$xsession_dir/display")
    export DISPLAY

    if [[ -z $keep_runtime_dir || -z ${XDG_RUNTIME_DIR:-} ]]; then
        mkdir -m 700 "$xsession_dir/runtime"
        export XDG_RUNTIME_DIR=$xsession_dir/runtime
    fi

    if [[ -n $wm ]]; then
        xsession_start_wm || fail "$xsession_error$(_xsession_xvfb_state)"
    fi

    if [[ -n $dbus ]]; then
        # A desktop session has a bus; without one libdbus leaks on the failed connect, which LSan reports.
        if command -v dbus-daemon >/dev/null; then
            dbus-daemon --session --nofork --nopidfile --address="unix:path=$xsession_dir/bus" \
                --print-address=3 3>"$xsession_dir/bus.address" 2>"$xsession_dir/dbus.log" &
            xsession_bus_pid=$!
            _xsession_await dbus-daemon "$xsession_bus_pid" "$xsession_dir/dbus.log" start \
                test -s "$xsession_dir/bus.address" || fail "$xsession_error"
            DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$xsession_dir/bus.address")
            export DBUS_SESSION_BUS_ADDRESS
        else
            echo "note: dbus-daemon is not installed; the program runs without a session bus" >&2
            unset DBUS_SESSION_BUS_ADDRESS
        fi
    fi
}

xsession_start_wm() {
    openbox --sm-disable >"$xsession_dir/openbox.log" 2>&1 &
    xsession_wm_pid=$!
    _xsession_await openbox "$xsession_wm_pid" "$xsession_dir/openbox.log" "become ready" _xsession_wm_ready
}

xsession_stop() {
    stop_process "$xsession_bus_pid" "$xsession_wm_pid" "$xsession_xvfb_pid"
    xsession_bus_pid=
    xsession_wm_pid=
    xsession_xvfb_pid=
    if [[ -n $xsession_dir ]]; then
        rm -rf "$xsession_dir"
        xsession_dir=
    fi
}
