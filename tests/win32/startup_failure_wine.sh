#!/usr/bin/env bash
# Start-up of a program whose main form cannot be built (tests/win32/StartUpFailure.cpp): under Wine it must
# show the failure in an error box and no main window, and end with exit code 0 once the box is closed with
# Enter. The box must show the exception's message in Hangul, its caption and its button, each found by its
# picture in the face it is drawn in (FindText.exe).
# Usage: startup_failure_wine.sh [--long-path] <StartUpFailure.exe> <FindText.exe> [screenshot.png]
#   --long-path starts a copy whose path is longer than MAX_PATH: the caption still names the program.
#   Needs WINEPREFIX and DISPLAY as scripts/test-win32.sh sets them. The screenshot of the box is kept
#   (default: a new file in $TMPDIR).
set -euo pipefail

long_path=
if [[ ${1:-} == --long-path ]]; then
    long_path=1
    shift
fi
if [[ $# -lt 2 || $# -gt 3 ]]; then
    echo "usage: $0 [--long-path] <StartUpFailure.exe> <FindText.exe> [screenshot.png]" >&2
    exit 2
fi
exe=$1
find_text=$2
screenshot=${3:-}
# shellcheck source=tests/win32/wine_support.sh
source "$(dirname "${BASH_SOURCE[0]}")/wine_support.sh"
[[ -f $exe ]] || fail "no such executable: $exe"
if [[ -n $long_path ]]; then
    deep=$work
    while [[ ${#deep} -lt 300 ]]; do
        deep+=/$(printf 'd%.0s' {1..60})
    done
    mkdir -p "$deep"
    cp "$exe" "$deep/"
    exe=$deep/$(basename "$exe")
fi

start_program "$exe"
# The box is titled with the program's name.
title=$(basename "$exe" .exe)
box=$(find_window "$title" 30) # the first start of a prefix is slow

# Nothing else of the program may be on screen: the form never got to show its window.
others=$(xdotool search --onlyvisible --name '.' 2>/dev/null | grep -vx "$box" || true)
if [[ -n $others ]]; then
    names=$(for id in $others; do xdotool getwindowname "$id"; done | paste -sd, -)
    fail "besides the error box, windows are showing: $names"
fi

if [[ -z $screenshot ]]; then
    screenshot=$(mktemp --tmpdir startup-failure.XXXXXX.png)
fi
mkdir -p "$(dirname "$screenshot")"
sleep 0.3
import -window "$box" "$screenshot" || fail "cannot take a screenshot of the error box"
echo "screenshot: $screenshot"
# The message (StartUpFailure.cpp's) in the message face, whose Hangul comes from NanumGothic; the caption in
# the caption face (black on the active caption's blue); the button's caption in Tahoma.
expect_texts "$find_text" "$screenshot" "$(text_line dark NanumGothic 11 400 '창을 만들 수 없습니다')" \
    "$(text_line dark NanumGothic 11 400 "$title")" "$(text_line dark Tahoma 11 400 OK)"

# Enter presses the box's one button.
xdotool windowfocus --sync "$box" >/dev/null 2>&1 || true
xdotool key --clearmodifiers Return
expect_exit_zero "the error box was closed with Enter"

echo "OK: the failure was shown in an error box, no main window, exit code 0"
