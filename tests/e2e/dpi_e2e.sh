#!/usr/bin/env bash
# The desktop's text scaling: with Xft.dpi set on a private Xvfb (xrdb, before the program starts), the
# real window's client area, strip, button, header, rows, indent, columns and text all follow Xft.dpi / 96.
# At each density the client size read back with xwininfo must be the declared 862x606 scaled with the
# layout's rounding (nearest pixel, halves away from zero; at a fractional ratio, give or take the pixel
# that Qt's rounding of the window's edges takes); the strip must end on the device row where the
# list begins; every column's caption must lie in its scaled header cell; and after three presses the rows
# area must match, pixel for pixel, a reference drawn at the same ratio (tests/e2e/ListReference --ratio).
# QT_SCALE_FACTOR, when set, multiplies every density. Prints the geometry at each density.
# Usage: dpi_e2e.sh <phonebook-executable> <list-reference-tool> DPI...
set -euo pipefail

fail() {
    echo "FAIL: $*" >&2
    exit 1
}
[[ $# -ge 3 && -x $1 && -x $2 ]] || fail "usage: $0 <phonebook-executable> <list-reference-tool> DPI..."
exe=$1
reference_tool=$2
shift 2

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=tests/e2e/x_session.sh
source "$here/x_session.sh"
# shellcheck source=tests/e2e/list_picture.sh
source "$here/list_picture.sh"
for tool in xrdb xdotool xwininfo xprop import convert compare; do
    command -v "$tool" >/dev/null || fail "$tool is not installed (see scripts/install-deps.sh)"
done

xsession_scratch
app_exited() {
    ! kill -0 "$app_pid" 2>/dev/null
}
app_output() {
    if [[ -s $work/app.log ]]; then
        printf '\n--- program output ---\n%s' "$(cat "$work/app.log")"
    fi
}
fingerprint() {
    import -window "$wid" -depth 8 ppm:- 2>/dev/null | md5sum
}

# The density a layout pixel is drawn at: Xft.dpi times Qt's global factor, in whole dots per inch.
global=${QT_SCALE_FACTOR:-1}
density=96
# A layout size at the density: the nearest device pixel, halves away from zero (sizes are positive).
scaled() {
    echo $((($1 * density + 48) / 96))
}
ratio() {
    awk -v d="$density" 'BEGIN { printf "%g", d / 96 }'
}

# Room for the window at 2x (1724x1212 and its frame), so that no density has it shrunk to the screen.
xsession_start --wm --dbus -- -screen 0 3840x2400x24
frame=
for dpi in "$@"; do
    density=$(awk -v d="$dpi" -v g="$global" 'BEGIN { printf "%d", d * g + 0.5 }')
    # The window manager holds the server, so the resource outlives xrdb's connection.
    echo "Xft.dpi: $dpi" | xrdb -nocpp -merge || fail "xrdb cannot set Xft.dpi"
    [[ $(xrdb -query) == *"Xft.dpi:"*"$dpi"* ]] || fail "Xft.dpi is not $dpi: $(xrdb -query)"
    QT_QPA_PLATFORM=xcb "$exe" >"$work/app.log" 2>&1 &
    app_pid=$!
    wid=$(find_window Form1)
    read -r client_x client_y client_w client_h < <(xwininfo -id "$wid" | awk '
        /Absolute upper-left X:/ { x = $NF } /Absolute upper-left Y:/ { y = $NF }
        /^ *Width:/ { w = $NF } /^ *Height:/ { h = $NF } END { print x, y, w, h }')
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

    # The list's frame, in layout units: found at the first density, which must be a whole ratio.
    if [[ -z $frame ]]; then
        [[ $((density % 96)) -eq 0 ]] || fail "the first density ($density) must be a multiple of 96"
        find_list_frame --bottom "$shot" "$client_w" "$client_h"
        [[ $((frame * 96 % density)) -eq 0 ]] || fail "a frame of $frame device pixels at $density dpi"
        frame=$((frame * 96 / density))
    fi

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
    echo "ok: Xft.dpi $dpi: client ${client_w}x${client_h} at $client_x,$client_y, strip to row $seam," \
        "button $(scaled 97)x$(scaled 25) at $(scaled 32),$(scaled 8), header $(scaled "$header_h")," \
        "rows $(scaled "$row_h"), columns $(scaled 200) $(scaled 200) $(scaled 70); the rows area matches"
done
echo "OK: the window follows Xft.dpi at $*"
