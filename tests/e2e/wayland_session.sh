# shellcheck shell=bash
# A private weston for the scripts that run the real program under Wayland; sourced, not run.
#   wayland_start [--x11] [--scale N] [--panel] [--size WxH]
#       weston on a socket of its own in XDG_RUNTIME_DIR (which the caller makes private), exported as
#       WAYLAND_DISPLAY; DISPLAY is unset for the program, so that it cannot fall back to X. With --x11,
#       weston's x11 backend in a window of a private Xvfb (wayland_x_window, DISPLAY kept in
#       wayland_x_display) takes real input from xdotool; otherwise the headless backend has none. A
#       plain background, no animations; --panel keeps the shell's panel at the top; --scale sets the
#       output's scale. Ready once a screenshot shows the shell's background.
#   wayland_screenshot OUT     the whole output, as weston draws it, to OUT (needs weston's --debug)
#   wayland_find_window IMAGE  sets window_x window_y window_w window_h: the box of all that is not the
#                              background below the panel (the window with Qt's decoration), or fails;
#                              wayland_panel_h is the panel's height (0 without one)
#   wayland_stop               ends what was started and removes the session's files; safe to repeat
# Needs x_session.sh sourced before, and the caller's fail MESSAGE.
# shellcheck disable=SC2154 # xsession_error is x_session.sh's

wayland_dir=
wayland_pid=
wayland_x_window=
wayland_x_display=
wayland_output_w=
wayland_output_h=
wayland_panel_h=0
wayland_corner=8
# The shell's background, as drawn: nothing else on screen has this colour.
wayland_background='srgb(32,64,96)'

_wayland_background_shown() {
    local shot=$wayland_dir/ready.png
    wayland_screenshot "$shot" 2>/dev/null &&
        [[ $(convert "$shot" -format "%[pixel:p{$((wayland_output_w / 2)),$((wayland_output_h - 3))}]" info:) == \
            "$wayland_background" ]]
}

_wayland_x_window_shown() {
    wayland_x_window=$(DISPLAY=$wayland_x_display xdotool search --onlyvisible --class '^Weston Compositor$' |
        head -n 1)
    [[ -n $wayland_x_window ]]
}

wayland_start() {
    local x11='' scale=1 panel=none size=1600x1000
    while [[ $# -gt 0 ]]; do
        case $1 in
        --x11) x11=1 ;;
        --scale)
            scale=$2
            shift
            ;;
        --panel) panel=top ;;
        --size)
            size=$2
            shift
            ;;
        *) fail "wayland_start: unknown option $1" ;;
        esac
        shift
    done
    [[ -n ${XDG_RUNTIME_DIR:-} && -d $XDG_RUNTIME_DIR ]] || fail "wayland_start: no private XDG_RUNTIME_DIR"
    for tool in weston weston-screenshooter convert; do
        command -v "$tool" >/dev/null || fail "$tool is not installed (see scripts/install-deps.sh)"
    done
    wayland_dir=$(mktemp -d)
    # The size is the output's in logical pixels; screenshots come in device pixels.
    local width=${size%x*} height=${size#*x}
    wayland_output_w=$((width * scale))
    wayland_output_h=$((height * scale))
    cat >"$wayland_dir/weston.ini" <<EOF
[core]
idle-time=0

[shell]
background-image=
background-color=0xff204060
panel-position=$panel
locking=false
animation=none
close-animation=none
startup-animation=none
focus-animation=none
EOF
    local backend=headless-backend.so
    if [[ -n $x11 ]]; then
        backend="x11-backend.so"
        # weston's window sits at the screen's origin; the rest of the screen is where the pointer waits.
        xsession_start --keep-runtime-dir
        wayland_x_display=$DISPLAY
    fi
    local socket=phonebook-$$-$RANDOM
    weston --backend="$backend" --use-pixman --width="$width" --height="$height" \
        --scale="$scale" --socket="$socket" --debug --config="$wayland_dir/weston.ini" \
        >"$wayland_dir/weston.log" 2>&1 &
    wayland_pid=$!
    unset DISPLAY
    export WAYLAND_DISPLAY=$socket
    _xsession_await weston "$wayland_pid" "$wayland_dir/weston.log" "open its socket" \
        test -S "$XDG_RUNTIME_DIR/$socket" || fail "$xsession_error"
    if [[ -n $x11 ]]; then
        _xsession_await weston "$wayland_pid" "$wayland_dir/weston.log" "show its X window" \
            _wayland_x_window_shown || fail "$xsession_error"
    fi
    _xsession_await weston "$wayland_pid" "$wayland_dir/weston.log" "draw its shell" \
        _wayland_background_shown || fail "$xsession_error"
    # The panel: the rows down the middle, from the top, that are not yet the background.
    wayland_panel_h=0
    if [[ $panel != none ]]; then
        wayland_panel_h=$(convert "$wayland_dir/ready.png" -crop "1x$wayland_output_h+$((wayland_output_w / 2))+0" \
            +repage -depth 8 txt:- | awk -v bg="$wayland_background" 'NR > 1 && index($0, bg) { print NR - 2; exit }' || true)
        [[ $wayland_panel_h -gt 0 ]] || fail "cannot find the shell's panel"
    fi
}

wayland_screenshot() {
    # The screenshooter names its file after the time, to the second, in the directory it runs in.
    local dir
    dir=$(mktemp -d -p "$wayland_dir")
    (cd "$dir" && timeout 10 weston-screenshooter) >"$dir/log" 2>&1 || {
        echo "weston-screenshooter failed: $(cat "$dir/log")" >&2
        rm -rf "$dir"
        return 1
    }
    mv "$dir"/wayland-screenshot-*.png "$1"
    rm -rf "$dir"
}

wayland_find_window() {
    # The pointer, where drawn, is parked in the bottom right corner: the last columns and rows, as many
    # as wayland_corner, are left out. The border of background gives the box something to trim against.
    local box
    box=$(convert "$1" -crop "$((wayland_output_w - wayland_corner))x$((wayland_output_h - wayland_corner - wayland_panel_h))+0+$wayland_panel_h" \
        +repage \
        -bordercolor "$wayland_background" -border 1 -format '%@' info: 2>/dev/null) || true
    [[ $box =~ ^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$ ]] || fail "cannot find a window in $1 ($box)"
    # shellcheck disable=SC2034 # for the caller
    window_w=${BASH_REMATCH[1]} window_h=${BASH_REMATCH[2]}
    # shellcheck disable=SC2034 # for the caller
    window_x=$((BASH_REMATCH[3] - 1)) window_y=$((BASH_REMATCH[4] - 1 + wayland_panel_h))
}

wayland_stop() {
    stop_process "$wayland_pid"
    wayland_pid=
    xsession_stop
    if [[ -n $wayland_dir ]]; then
        rm -rf "$wayland_dir"
        wayland_dir=
    fi
}
