#!/usr/bin/env bash
# Reads the real program from another process (WindowProbe.exe): its layout at the screen's density, and the
# list through MSAA after pressing the button through MSAA three times. The program must then close with
# exit code 0 on alt+F4.
# Usage: probe_wine.sh [--dpi N] [--theme light|none] [--move] [--screenshot FILE] <phonebook.exe> <WindowProbe.exe>
#   Needs WINEPREFIX and DISPLAY as scripts/test-win32.sh sets them. At 96 dpi (the default) and without a
#   theme named it runs there; at any other density (LogPixels) or with Wine's own visual style "light" or
#   none at all (ThemeActive) in a copy of that prefix so set, on an X server of its own, large enough for the scaled
#   window. With --move the window is last told that it moved to a screen of 1.5 times the density (as a
#   per-monitor aware window is) and checked again. The screenshot of the window (if asked for) shows it
#   after the probe, with three rows.
set -euo pipefail

dpi=96
theme=
screenshot=
move=
while [[ $# -gt 2 ]]; do
    case $1 in
    --dpi) dpi=$2; shift ;;
    --theme) theme=$2; shift ;;
    --screenshot) screenshot=$2; shift ;;
    --move) move=move ;;
    *) break ;;
    esac
    shift
done
if [[ $# -ne 2 ]]; then
    echo "usage: $0 [--dpi N] [--theme light|none] [--move] [--screenshot FILE] <phonebook.exe> <WindowProbe.exe>" >&2
    exit 2
fi
exe=$1
probe=$2
# shellcheck source=tests/win32/wine_support.sh
source "$(dirname "${BASH_SOURCE[0]}")/wine_support.sh"
[[ -f $exe && -f $probe ]] || fail "no such executable: $exe or $probe"
# shellcheck source=tests/win32/prefix_copy.sh
source "$(dirname "${BASH_SOURCE[0]}")/prefix_copy.sh"
if [[ $dpi -ne 96 || -n $theme ]]; then
    use_prefix_copy "$dpi" "$theme"
fi

start_program "$exe"
wid=$(find_window Form1 30)

status=0
wine "$probe" "$dpi" $move >"$work/probe.log" 2>&1 </dev/null || status=$?
cat "$work/probe.log"
[[ $status -eq 0 ]] || fail "the probe found faults at $dpi dpi (exit $status)$(app_output)"
if [[ -n $screenshot ]]; then
    mkdir -p "$(dirname "$screenshot")"
    sleep 0.5
    import -window "$wid" "$screenshot" || fail "cannot take a screenshot of the window"
    echo "screenshot: $screenshot"
fi
if [[ -n $theme ]]; then
    [[ -n $screenshot && $dpi -eq 96 ]] || fail "--theme needs --screenshot at 96 dpi"
    # The button shows whose drawing it is: the classic one is a raised frame whose bottom edge is the dark
    # shadow; the style's is a flat light outline. The client area is 862x606 in a frame as wide on the left,
    # right and bottom; the button's bottom edge is client row 32.
    read -r _ _ frame_w frame_h < <(window_geometry "$wid")
    border=$(((frame_w - 862) / 2))
    top=$((frame_h - border - 606))
    edge=$(convert "$screenshot" -colorspace Gray -format "%[fx:round(255*p{$((border + 80)),$((top + 32))})]" info:)
    echo "the button's bottom edge: grey $edge"
    if [[ $theme == light && $edge -lt 140 ]]; then
        fail "the button has the classic dark bottom edge ($edge): the visual style does not draw it"
    elif [[ $theme == none && $edge -ge 140 ]]; then
        fail "the button has no dark bottom edge ($edge): not the classic look"
    fi
fi
xdotool windowfocus --sync "$wid" >/dev/null 2>&1 || true
xdotool key --clearmodifiers alt+F4
expect_exit_zero "alt+F4"
echo "OK: layout at $dpi dpi and the list through MSAA as expected, exit code 0"
