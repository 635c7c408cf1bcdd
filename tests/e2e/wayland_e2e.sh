#!/usr/bin/env bash
# Runs the real executable natively under Wayland, on a private weston, in a D-Bus session of its own
# (so with its own accessibility bus). One check per MODE:
#   appid      the app id the program announces (xdg_toplevel.set_app_id in a WAYLAND_DEBUG trace) is the
#              desktop entry's id, the name of the one *.desktop file in DESKTOP_DIR
#   picture    headless: three presses through AT-SPI, then the list's cells in weston's screenshot are
#              compared with a reference drawn at test time
#   scale2     headless, output scale 2: the program draws at buffer scale 2, into a buffer twice its
#              size, and every part of the layout is doubled in the screenshot, the cells' text too
#   placement  headless 800x600 with the shell's panel: the window keeps its size (the compositor places
#              and constrains it) and its top edge is below the panel
#   input      weston's x11 backend in a private Xvfb, driven with xdotool: three clicks on "노드 추가",
#              Tab, Tab and Space, the cells compared as in picture, then the decoration's close button
#              must end the program with status 0
#   atspi      as input, the AT-SPI walk of atspi_walk.py (presses, cells, focus through Tab and Down)
#   orca       as input, Orca's speech checked by orca_speech.py
# Usage: wayland_e2e.sh MODE <phonebook-executable> <list-reference-tool> <desktop-entry-dir> [screenshot.png]
set -euo pipefail

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=tests/e2e/x_session.sh
source "$here/x_session.sh"
# shellcheck source=tests/e2e/wayland_session.sh
source "$here/wayland_session.sh"
# shellcheck source=tests/e2e/list_picture.sh
source "$here/list_picture.sh"

if [[ $# -lt 4 || $# -gt 5 ]]; then
    echo "usage: $0 MODE <phonebook-executable> <list-reference-tool> <desktop-entry-dir> [screenshot.png]" >&2
    exit 2
fi
mode=$1
exe=$2
# The build's own architecture (the build passes it); another's libraries may be installed beside it.
multiarch=${PHONEBOOK_MULTIARCH:-$(dpkg-architecture -qDEB_HOST_MULTIARCH)}
reference_tool=$3
desktop_dir=$4
screenshot=${5:-}

# Outside the session: check, make the private directories and run the rest in a D-Bus session.
if [[ -z ${PHONEBOOK_WAYLAND_WORK:-} ]]; then
    case $mode in
    appid | picture | scale2 | placement | input | atspi | orca) ;;
    *) fail "unknown mode $mode" ;;
    esac
    [[ -x $exe ]] || fail "not an executable: $exe"
    [[ -x $reference_tool ]] || fail "not an executable: $reference_tool"
    for tool in dbus-run-session weston weston-screenshooter Xvfb xdotool convert /usr/libexec/at-spi-bus-launcher; do
        command -v "$tool" >/dev/null || fail "$tool is not installed (see scripts/install-deps.sh)"
    done
    compgen -G "/usr/lib/$multiarch/qt6/plugins/platforms/libqwayland-*.so" >/dev/null ||
        fail "Qt's Wayland platform plugin for $multiarch is not installed (qt6-wayland)"
    /usr/bin/python3 -c 'import pyatspi' 2>/dev/null ||
        fail "/usr/bin/python3 cannot import pyatspi (python3-pyatspi, gir1.2-atspi-2.0)"
    [[ -n $(fc-list :lang=ko family) ]] || fail "no font covering Korean is installed (e.g. fonts-nanum)"

    work=$(mktemp -d)
    session_pid=
    # shellcheck disable=SC2317 # run at exit
    finish() {
        stop_process "$session_pid"
        rm -rf "$work"
    }
    cleanup_on_exit finish
    # weston's socket and the accessibility bus go here: nothing is shared with a desktop session.
    mkdir -m 700 "$work/runtime"
    unset AT_SPI_BUS_ADDRESS WAYLAND_DISPLAY
    PHONEBOOK_WAYLAND_WORK=$work XDG_RUNTIME_DIR=$work/runtime timeout -k 5 80 \
        dbus-run-session -- "$0" "$@" 8>&1 9>&2 >"$work/session.log" 2>&1 &
    session_pid=$!
    status=0
    wait "$session_pid" || status=$?
    session_pid=
    [[ $status -ne 124 && $status -ne 137 ]] || echo "FAIL: the run took longer than 80 s" >&2
    if [[ $status -ne 0 && -s $work/session.log ]]; then
        printf -- '--- D-Bus session log ---\n%s\n' "$(tail -n 40 "$work/session.log")" >&2
    fi
    exit "$status"
fi

# Inside the session: our own output goes to the caller's again.
exec 1>&8 2>&9 8>&- 9>&-
work=$PHONEBOOK_WAYLAND_WORK
unset PHONEBOOK_WAYLAND_WORK

app_pid=
client_pid=
cleanup() {
    stop_process "$client_pid" "$app_pid"
    wayland_stop
}
cleanup_on_exit cleanup

# shellcheck disable=SC2317 # run by wait_until and find_window
app_exited() {
    ! kill -0 "$app_pid" 2>/dev/null
}
# What the program said, without the protocol trace.
app_output() {
    local said
    said=$(grep -v '^\[' "$work/app.err" 2>/dev/null | tail -n 20) || true
    [[ -z $said ]] || printf '\n--- program output ---\n%s' "$said"
}

# The decoration Qt draws around the client area: as wide on the left, the right and the bottom, the
# title bar on top. The client area is the layout's 862x606, times the scale.
scale=1
decoration_w() {
    echo $(((window_w - 862 * scale) / 2))
}

# A Qt program on Wayland, under the sanitizers too. Qt's Wayland plugin leaves its display's protocol
# objects to the process's end (wayland_lsan.supp). It also opens Mesa's software driver and closes it
# at exit; a buffer the driver keeps in its own data then looks leaked to LeakSanitizer, in a module it
# can no longer name: with AddressSanitizer, the driver is loaded from the start, so that it stays.
wayland_client=(env -u DISPLAY QT_QPA_PLATFORM=wayland
    LSAN_OPTIONS="suppressions=$here/wayland_lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}")
asan_runtime=$(ldd "$exe" | awk '/libasan/ { print $3 }')
if [[ -n $asan_runtime ]]; then
    driver=/usr/lib/$multiarch/dri/swrast_dri.so
    [[ ! -f $driver ]] || wayland_client+=(LD_PRELOAD="$asan_runtime $driver")
fi

start_program() {
    "${wayland_client[@]}" QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 WAYLAND_DEBUG=1 "$exe" \
        >"$work/app.out" 2>"$work/app.err" &
    app_pid=$!
}

# True once the screenshot shows a window of at least the client area's size.
# shellcheck disable=SC2317 # run by wait_until
_window_shown() {
    app_exited && return 0
    wayland_screenshot "$work/shot.png" 2>/dev/null || return 1
    window_w=0
    (wayland_find_window "$work/shot.png") >/dev/null 2>&1 || return 1
    wayland_find_window "$work/shot.png"
    # Where the output is too small, the window is cut at its right edge.
    [[ $window_w -ge $((862 * scale)) || $((window_x + window_w)) -ge $((wayland_output_w - wayland_corner)) ]]
}

await_window() {
    wait_until 20 _window_shown || fail "no window appeared on weston within 20 s$(app_output)"
    app_exited && fail "the program exited before showing its window$(app_output)"
    wait_painted || fail "the window kept changing for 5 s after it appeared"
    wayland_screenshot "$work/shot.png"
    wayland_find_window "$work/shot.png"
}

# Where the client area is on the output, from the window's box.
locate_client() {
    local m
    m=$(decoration_w)
    if [[ $m -lt 0 || $m -gt $((10 * scale)) ]]; then
        [[ -z $screenshot ]] || cp "$work/shot.png" "$screenshot"
        fail "the window is ${window_w}x$window_h, not the client area's $((862 * scale)) px and a frame"
    fi
    client_x=$((window_x + m))
    client_w=$((862 * scale))
    client_h=$((606 * scale))
    client_y=$((window_y + window_h - m - client_h))
}

# A digest of the whole output, for wait_painted.
fingerprint() {
    wayland_screenshot "$work/fingerprint.png" && convert "$work/fingerprint.png" -depth 8 ppm:- | md5sum
}

client_picture() {
    wayland_screenshot "$work/shot.png"
    convert "$work/shot.png" -crop "${client_w}x${client_h}+${client_x}+${client_y}" +repage "$1" ||
        fail "cannot cut the client area out of the screenshot"
}

# The ROWS rows the list must show, compared cell by cell with the reference.
check_cells() {
    local rows=$1 picture=$work/client.png
    client_picture "$picture"
    if [[ -n $screenshot ]]; then
        mkdir -p "$(dirname "$screenshot")"
        cp "$work/shot.png" "$screenshot"
        echo "screenshot: $screenshot"
    fi
    find_list_frame --bottom "$picture" "$client_w" "$client_h"
    local reference=$work/reference.png
    "${wayland_client[@]}" "$reference_tool" "$reference" $((client_w - 2 * frame)) \
        $((client_h - list_top - 2 * frame - header_h)) "$rows" || fail "cannot draw the list's reference"
    check_list_cells "$picture" "$reference" "$frame" "$client_w" "$client_h" "$rows"
    if [[ ${#problems[@]} -gt 0 ]]; then
        [[ -z $screenshot ]] || cp "$reference" "${screenshot%.png}.reference.png"
        fail "the list does not show a header and exactly the $rows rows asked for:$(printf '\n  %s' "${problems[@]}")"
    fi
    echo "cells: the header and $rows rows as the reference draws them, client area at $client_x,$client_y"
}

# The last buffer the program drew its window into, as "WIDTHxHEIGHT".
last_buffer() {
    grep -o 'create_buffer(new id wl_buffer@[0-9]*, [0-9]*, [0-9]*, [0-9]*' "$work/app.err" | tail -n 1 |
        awk -F', ' '{ print $3 "x" $4 }'
}

press_through_atspi() {
    timeout -k 2 60 /usr/bin/python3 "$here/wayland_press.py" --pid "$app_pid" --presses "$1" ||
        fail "the presses through AT-SPI failed$(app_output)"
    wait_painted || fail "the window kept changing for 5 s after the presses"
}

# xdotool on weston's X window: coordinates are the output's.
xdo() {
    DISPLAY=$wayland_x_display xdotool "$@"
}

park_pointer() {
    xdo mousemove --window "$wayland_x_window" $((wayland_output_w - 1)) $((wayland_output_h - 1))
}

# Clicks at X,Y of the output and waits for the picture to settle.
click_at() {
    local before
    before=$(fingerprint)
    xdo mousemove --window "$wayland_x_window" "$1" "$2" click 1
    park_pointer
    wait_painted "$before" || fail "the window did not change within 5 s after a click at $1,$2$(app_output)"
}

typed() {
    local before
    before=$(fingerprint)
    xdo key "$1"
    wait_painted "$before" || fail "the window did not change within 5 s after $1$(app_output)"
}

# Qt's decoration puts its close button at the title bar's right end.
close_by_button() {
    local x=$((window_x + window_w - 17)) y=$((window_y + 15)) status=0
    xdo mousemove --window "$wayland_x_window" "$x" "$y" click 1
    wait_until 10 app_exited || fail "the program did not exit within 10 s of a click on its close button" \
        "at $x,$y$(app_output)"
    wait "$app_pid" || status=$?
    app_pid=
    [[ $status -eq 0 ]] || fail "the program exited with status $status after its close button$(app_output)"
    echo "closed by the close button: exit status 0"
}

x11_session() {
    wayland_start --x11 --size 1200x900
    # weston follows a pointer only once it has entered its window.
    xdo mousemove $((wayland_output_w + 100)) $((wayland_output_h + 100))
    park_pointer
    # Keys go to the X window with the focus, and weston hands them on to the surface it activates. The
    # focus is set before the program starts: moved later, weston sees it leave and the window loses it.
    xdo windowfocus --sync "$wayland_x_window"
    start_program
    await_window
    locate_client
    # The window is active, as a screen reader must see it, once the keyboard has entered it.
    wait_until 10 keyboard_in_window || fail "the keyboard did not enter the window within 10 s$(app_output)"
}

# shellcheck disable=SC2317 # run by wait_until
keyboard_in_window() {
    [[ $(grep -o 'wl_keyboard@[0-9]*\.\(enter\|leave\)(' "$work/app.err" | tail -n 1) == *.enter\( ]]
}

run_client() {
    local status=0
    DISPLAY=$wayland_x_display PHONEBOOK_ATSPI_WORK=$work timeout -k 2 40 /usr/bin/python3 "$here/$1" \
        --pid "$app_pid" &
    client_pid=$!
    wait "$client_pid" || status=$?
    client_pid=
    [[ $status -ne 124 ]] || fail "$1 did not finish within 40 s$(app_output)"
    [[ $status -eq 0 ]] || fail "$1 failed (status $status)$(app_output)"
}

# The box of the glyphs (dark pixels) in a crop X Y W H of IMAGE, as "LEFT TOP WIDTH HEIGHT" in the
# crop, or "none".
ink_box() {
    local box
    box=$(convert "$1" -crop "$4x$5+$2+$3" +repage -colorspace Gray -threshold 50% -negate \
        -bordercolor black -border 1 -format '%@' info: 2>/dev/null) || fail "cannot measure a crop of $1"
    [[ $box =~ ^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$ ]] || fail "cannot measure a crop of $1 ($box)"
    # Nothing dark leaves an empty box.
    if [[ ${BASH_REMATCH[1]} -le 1 || ${BASH_REMATCH[2]} -le 1 ]]; then
        echo none
    else
        echo "$((BASH_REMATCH[3] - 1)) $((BASH_REMATCH[4] - 1)) ${BASH_REMATCH[1]} ${BASH_REMATCH[2]}"
    fi
}

# The list of a client area at scale 2 shows ROWS rows laid out twice as large as at scale 1: each
# cell's text where a reference drawn at scale 1 has it, and as large, both times two (within the
# rounding of glyphs drawn at another size), and nothing below the rows.
check_scaled_layout() {
    local picture=$1 rows=$2 reference=$work/reference.png r c problems=()
    local area_w area_h
    list_top=$((41 * 2)) header_h=$((17 * 2)) row_h=$((18 * 2))
    find_list_frame --bottom "$picture" "$client_w" "$client_h"
    area_w=$((client_w - 2 * frame))
    area_h=$((client_h - list_top - 2 * frame - header_h))
    # The strip above the list ends at its doubled height, where the list's frame begins.
    [[ $(picture_pixel "$picture" $((client_w / 2)) $((list_top - 1))) != \
        "$(picture_pixel "$picture" $((client_w / 2)) "$list_top")" ]] ||
        fail "the strip is not $list_top px high: no edge between it and the list's frame"
    "${wayland_client[@]}" "$reference_tool" "$reference" $((area_w / 2)) $((area_h / 2)) "$rows" ||
        fail "cannot draw the list's reference"
    local lefts=(18 200 400) widths=(182 200 70) rows_top=$((list_top + frame + header_h)) one two
    for ((r = 0; r <= rows; r++)); do
        for c in 0 1 2; do
            one=$(ink_box "$reference" "${lefts[c]}" $((r * 18)) "${widths[c]}" 18)
            two=$(ink_box "$picture" $((frame + 2 * lefts[c])) $((rows_top + r * 36)) $((2 * widths[c])) 36)
            if [[ $r -eq $rows ]]; then
                [[ $two == none ]] || problems+=("row $((r + 1)), column ${column_names[c]}: text ($two) below the rows")
                continue
            fi
            read -r x1 y1 w1 h1 <<<"$one"
            read -r x2 y2 w2 h2 <<<"$two"
            if [[ $two == none ]] || ((x2 - 2 * x1 > 2 || 2 * x1 - x2 > 2 || y2 - 2 * y1 > 2 ||
                2 * y1 - y2 > 2 || w2 - 2 * w1 > 3 || 2 * w1 - w2 > 3 || h2 - 2 * h1 > 3 || 2 * h1 - h2 > 3)); then
                problems+=("row $((r + 1)), column ${column_names[c]}: text at $two, scale 1 at $one")
            fi
        done
    done
    [[ ${#problems[@]} -eq 0 ]] || fail "the list is not laid out at twice its size:$(printf '\n  %s' "${problems[@]}")"
    echo "scale 2: strip $list_top px, header $header_h, rows $row_h; each cell's text twice its place and size at scale 1"
}

# shellcheck disable=SC2317 # run by wait_until
app_id_announced() {
    grep -q 'xdg_toplevel@[0-9]*\.set_app_id(' "$work/app.err" || app_exited
}

case $mode in
appid)
    entries=("$desktop_dir"/*.desktop)
    [[ ${#entries[@]} -eq 1 && -f ${entries[0]} ]] || fail "not one desktop entry in $desktop_dir: ${entries[*]}"
    entry_id=$(basename "${entries[0]}" .desktop)
    wayland_start
    start_program
    wait_until 20 app_id_announced || fail "the program announced no app id within 20 s$(app_output)"
    announced=$(grep -o 'xdg_toplevel@[0-9]*\.set_app_id("[^"]*")' "$work/app.err" | head -n 1)
    echo "trace: $announced"
    [[ $announced == *".set_app_id(\"$entry_id\")" ]] ||
        fail "the app id is not the desktop entry's id \"$entry_id\": $announced"
    ;;
picture)
    wayland_start
    start_program
    await_window
    locate_client
    press_through_atspi 3
    check_cells 3
    [[ $(last_buffer) == "${window_w}x$window_h" ]] ||
        fail "the last buffer is $(last_buffer), the window on screen ${window_w}x$window_h"
    ;;
scale2)
    scale=2
    wayland_start --scale 2 --size 1200x800
    start_program
    await_window
    locate_client
    grep -q 'wl_surface@[0-9]*\.set_buffer_scale(2)' "$work/app.err" ||
        fail "the program never set a buffer scale of 2: $(grep -o 'set_buffer_scale([0-9]*)' "$work/app.err" | sort -u)"
    [[ $(last_buffer) == "${window_w}x$window_h" ]] ||
        fail "the last buffer is $(last_buffer), the window on screen ${window_w}x$window_h device pixels"
    press_through_atspi 3
    client_picture "$work/client.png"
    [[ -z $screenshot ]] || cp "$work/shot.png" "$screenshot"
    check_scaled_layout "$work/client.png" 3
    ;;
placement)
    wayland_start --panel --size 800x600
    start_program
    await_window
    # Wider than the output, the window is cut at its right edge: its size is read from its buffer.
    buffer=$(last_buffer)
    [[ $buffer =~ ^([0-9]+)x([0-9]+)$ ]] || fail "no buffer in the trace$(app_output)"
    frame_w=$((BASH_REMATCH[1] - 862))
    frame_h=$((BASH_REMATCH[2] - 606))
    [[ $frame_w -ge 0 && $frame_w -le 20 && $frame_h -ge 0 && $frame_h -le 60 ]] ||
        fail "the window was drawn ${buffer}: not its client area of 862x606 in Qt's frame (shrunk to the output?)"
    # The shell's panel takes the top; the window starts below it, where the compositor put it.
    [[ $window_y -eq $wayland_panel_h && $window_x -eq 0 && $window_h -eq $((600 - wayland_corner - window_y)) ]] ||
        fail "the window is at $window_x,$window_y, ${window_w}x$window_h on screen: not at the left below the panel"
    echo "placement: a ${buffer} window at $window_x,$window_y on an 800x600 output with a panel"
    ;;
input)
    x11_session
    # "노드 추가" covers client x 32..128, y 8..32.
    for _ in 1 2 3; do
        click_at $((client_x + 80)) $((client_y + 20))
    done
    # A click leaves the focus on the button: Tab to the list, Tab back, Space presses it.
    typed Tab
    typed Tab
    typed space
    check_cells 4
    close_by_button
    ;;
atspi | orca)
    x11_session
    client=atspi_walk.py
    [[ $mode == atspi ]] || client=orca_speech.py
    run_client "$client"
    close_by_button
    ;;
esac
echo "OK: $mode under weston ($exe)"
