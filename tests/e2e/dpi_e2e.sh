#!/usr/bin/env bash
# The desktop's text scaling and the user's own settings for Qt's scaling (QT_SCALE_FACTOR,
# QT_SCREEN_SCALE_FACTORS, QT_ENABLE_HIGHDPI_SCALING, QT_SCALE_FACTOR_ROUNDING_POLICY, QT_USE_PHYSICAL_DPI, as
# the environment the script runs in gives them): with Xft.dpi set on a private Xvfb (xrdb, before the
# programs start), the phone book gets what a plain Qt program of its shape gets (tests/e2e/PlainQtWindow).
# At each density the real window's client area, read back with xwininfo, must be the plain program's, and
# the device-pixel ratio and the point-sized font's device pixels that the program's own process entry gets
# (tests/e2e/ScaleProbe) must be the plain program's. At that ratio the client area must be the declared
# 862x606 scaled with the layout's rounding (nearest pixel, halves away from zero; at a fractional ratio,
# give or take the pixel that Qt's rounding of the window's edges takes); the strip must end on the device
# row where the list begins; every column's caption must lie in its scaled header cell; and after three
# presses the rows area must match, pixel for pixel, a reference drawn at the same ratio
# (tests/e2e/ListReference --ratio). Prints the geometry at each density.
# Usage: dpi_e2e.sh <phonebook-executable> <scale-probe> <plain-qt-window> <list-reference-tool> DPI...
set -euo pipefail

fail() {
    echo "FAIL: $*" >&2
    exit 1
}
[[ $# -ge 5 && -x $1 && -x $2 && -x $3 && -x $4 ]] ||
    fail "usage: $0 <phonebook-executable> <scale-probe> <plain-qt-window> <list-reference-tool> DPI..."
exe=$1
probe=$2
plain=$3
reference_tool=$4
shift 4

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=tests/e2e/x_session.sh
source "$here/x_session.sh"
# shellcheck source=tests/e2e/list_picture.sh
source "$here/list_picture.sh"
for tool in xrdb xdotool xwininfo xprop import convert compare; do
    command -v "$tool" >/dev/null || fail "$tool is not installed (see scripts/install-deps.sh)"
done

xsession_scratch
xsession_program_helpers
fingerprint() {
    import -window "$wid" -depth 8 ppm:- 2>/dev/null | md5sum
}

# The density a layout pixel is drawn at, in whole dots per inch: the plain program's ratio times 96.
density=96
# A layout size at the density: the nearest device pixel, halves away from zero (sizes are positive).
scaled() {
    echo $((($1 * density + 48) / 96))
}
ratio() {
    awk -v d="$density" 'BEGIN { printf "%g", d / 96 }'
}

# x, y, width and height of window $1's client area.
client_geometry() {
    xwininfo -id "$1" | awk '/Absolute upper-left X:/ { x = $NF } /Absolute upper-left Y:/ { y = $NF }
        /^ *Width:/ { w = $NF } /^ *Height:/ { h = $NF } END { print x, y, w, h }'
}
# Starts a program with the session's settings and sets wid to its window titled $1; the rest is the command.
start_window() {
    local title=$1
    shift
    QT_QPA_PLATFORM=xcb "$@" >"$work/app.log" 2>&1 &
    app_pid=$!
    wid=$(find_window "$title")
}
# The line PrintScaleOnceShown (tests/e2e/PointFontProbe.h) writes, once the program has written it.
scale_line() {
    wait_until 10 grep -q '^ratio ' "$work/app.log" || fail "$1 wrote no ratio$(app_output)"
    grep -m 1 '^ratio ' "$work/app.log"
}

# Room for the window at 4x (3448x2424 and its frame), so that no setting has it shrunk to the screen.
xsession_start --wm --dbus -- -screen 0 3840x2560x24

# The list's frame, in layout units: from the window at a ratio of 1, whatever the user set.
env -u QT_SCALE_FACTOR -u QT_SCREEN_SCALE_FACTORS QT_ENABLE_HIGHDPI_SCALING=0 QT_QPA_PLATFORM=xcb "$exe" \
    >"$work/app.log" 2>&1 &
app_pid=$!
wid=$(find_window Form1)
wait_painted || fail "the window at a ratio of 1 kept changing"
import -window "$wid" "$work/unscaled.png" || fail "cannot take a screenshot of window $wid"
read -r _ _ client_w client_h < <(client_geometry "$wid")
find_list_frame --bottom "$work/unscaled.png" "$client_w" "$client_h"
stop_process "$app_pid"

for dpi in "$@"; do
    # The window manager holds the server, so the resource outlives xrdb's connection.
    echo "Xft.dpi: $dpi" | xrdb -nocpp -merge || fail "xrdb cannot set Xft.dpi"
    [[ $(xrdb -query) == *"Xft.dpi:"*"$dpi"* ]] || fail "Xft.dpi is not $dpi: $(xrdb -query)"

    # What Qt gives a plain program, and the phone book's process entry, under the same settings.
    start_window Plain "$plain"
    read -r _ _ plain_w plain_h < <(client_geometry "$wid")
    plain_scale=$(scale_line "the plain Qt program")
    stop_process "$app_pid"
    start_window Form1 "$probe"
    probe_scale=$(scale_line "the scale probe")
    stop_process "$app_pid"
    [[ $probe_scale == "$plain_scale" ]] ||
        fail "at $dpi dpi the phone book gets '$probe_scale', the plain Qt program '$plain_scale'"
    read -r _ plain_ratio _ font_px <<<"$plain_scale"
    density=$(awk -v r="$plain_ratio" 'BEGIN { printf "%d", r * 96 + 0.5 }')

    start_window Form1 "$exe"
    read -r client_x client_y client_w client_h < <(client_geometry "$wid")
    [[ ${client_w}x$client_h == "${plain_w}x$plain_h" ]] ||
        fail "at $dpi dpi the client area is ${client_w}x${client_h}, the plain Qt program's ${plain_w}x${plain_h}"
    # At a fractional ratio Qt rounds the window's edges, not its size, so either may lose a pixel.
    slack=$((density % 96 == 0 ? 0 : 1))
    within() {
        local d=$(($1 - $2))
        [[ ${d#-} -le $slack ]]
    }
    within "$client_w" "$(scaled 862)" && within "$client_h" "$(scaled 606)" ||
        fail "at $dpi dpi the client area is ${client_w}x${client_h}, not $(scaled 862)x$(scaled 606)"

    # Three presses on "노드 추가" (32,8 97x25 in the layout), each waited for.
    xdotool mousemove --window "$wid" "$(scaled 80)" "$(scaled 20)"
    wait_painted || fail "the window kept changing after the pointer moved onto the button"
    for click in 1 2 3; do
        before=$(fingerprint)
        xdotool click 1
        wait_painted "$before" || fail "at $dpi dpi the window did not change after click $click$(app_output)"
    done
    shot=$work/window-$dpi.png
    import -window "$wid" "$shot" || fail "cannot take a screenshot of window $wid"

    # The strip's bevel ends on the device row where the list begins.
    seam=$(scaled "$list_top")
    face=$(picture_pixel "$shot" $((client_w / 2)) "$(scaled 20)")
    shadow=$(picture_pixel "$shot" $((client_w / 2)) $((seam - 1)))
    below=$(picture_pixel "$shot" $((client_w / 2)) "$seam")
    [[ $shadow -lt $face && $below != "$shadow" ]] ||
        fail "at $dpi dpi the strip does not end at device row $seam (face $face, row above $shadow, row $seam $below)"
    # The button's label lies inside the scaled button.
    read -r ink ink_x ink_y < <(picture_ink "$shot" "$(scaled 32)" "$(scaled 8)" "$(scaled 97)" "$(scaled 25)")
    [[ $ink -ge $((40 * density / 96 * density / 96)) && $ink_x -gt 0 && $ink_y -gt 0 ]] ||
        fail "at $dpi dpi the button at $(scaled 32),$(scaled 8) shows no label ($ink dark pixels at $ink_x,$ink_y)"
    # Each caption lies in its scaled header cell.
    header_y=$(scaled $((list_top + frame)))
    left=$frame
    for c in "${!column_widths[@]}"; do
        read -r ink _ < <(picture_ink "$shot" $(($(scaled "$left") + 2)) $((header_y + 2)) \
            $(($(scaled "${column_widths[c]}") - 4)) $(($(scaled "$header_h") - 4)))
        [[ $ink -ge 8 ]] || fail "at $dpi dpi the header cell of ${column_names[c]} shows no caption ($ink dark pixels)"
        left=$((left + column_widths[c]))
    done

    # The rows area against the reference drawn at the same ratio, in the window's own units. The tree
    # lines left of the indent are the view's own, and the device pixels at each fractional edge are shared
    # with the frame, whose edges Qt rounds on its own.
    rows_x=$frame
    rows_y=$((list_top + frame + header_h))
    rows_w=$((862 - 2 * frame))
    rows_h=$((606 - rows_y - frame))
    reference=$work/reference-$dpi.png
    QT_QPA_PLATFORM=xcb "$reference_tool" --ratio "$(ratio)" "$rows_x" "$rows_y" "$reference" "$rows_w" "$rows_h" 3 ||
        fail "cannot draw the reference at $dpi dpi"
    x0=$(($(scaled $((rows_x + tree_indent))) + 1))
    y0=$(($(scaled "$rows_y") + 1))
    crop="$(($(scaled $((rows_x + rows_w))) - 2 - x0))x$(($(scaled $((rows_y + rows_h))) - 2 - y0))+$x0+$y0"
    differing=$(compare -metric AE \( "$shot" -crop "$crop" +repage \) \( "$reference" -crop "$crop" +repage \) \
        null: 2>&1) || true
    [[ $differing =~ ^[0-9]+$ ]] || fail "cannot compare the rows area at $dpi dpi: $differing"
    # Three rows of text are there to compare: a blank list against a blank reference proves nothing.
    for row in 0 1 2; do
        read -r ink _ < <(picture_ink "$reference" "$x0" $(($(scaled $((rows_y + row * row_h))) + 1)) \
            $(($(scaled $((rows_x + rows_w))) - 1 - x0)) $(($(scaled "$row_h") - 2)))
        [[ $ink -ge 30 ]] || fail "the reference at $dpi dpi has no text in row $((row + 1))"
    done
    if [[ $differing -ne 0 ]]; then
        # Kept where the test runs (under ctest, its build folder), not in a temporary folder.
        keep=$PWD/phonebook-dpi-$dpi
        cp "$shot" "$keep.png"
        cp "$reference" "$keep.reference.png"
        fail "at $dpi dpi $differing pixels of the rows area ($crop) differ from the reference" \
            "(see $keep.png and $keep.reference.png)"
    fi

    stop_process "$app_pid"
    app_pid=
    echo "ok: Xft.dpi $dpi: ratio $plain_ratio and a point-sized font of $font_px px as the plain Qt program," \
        "client ${client_w}x${client_h} at $client_x,$client_y, strip to row $seam," \
        "button $(scaled 97)x$(scaled 25) at $(scaled 32),$(scaled 8), header $(scaled "$header_h")," \
        "rows $(scaled "$row_h"), columns $(scaled 200) $(scaled 200) $(scaled 70); the rows area matches"
done
echo "OK: the window scales as a plain Qt program does, at Xft.dpi $*"
