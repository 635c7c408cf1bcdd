#!/usr/bin/env bash
# Start-up of a program whose main form cannot be built (tests/win32/StartUpFailure.cpp): under Wine it must
# show the failure in an error box and no main window, and end with exit code 0 once the box is closed with
# Enter.
# Usage: startup_failure_wine.sh <StartUpFailure.exe> [screenshot.png]
#   Needs WINEPREFIX and DISPLAY as scripts/test-win32.sh sets them. The screenshot of the box is kept
#   (default: a new file in $TMPDIR).
set -euo pipefail

if [[ $# -lt 1 || $# -gt 2 ]]; then
    echo "usage: $0 <StartUpFailure.exe> [screenshot.png]" >&2
    exit 2
fi
exe=$1
screenshot=${2:-}
# shellcheck source=tests/win32/wine_support.sh
source "$(dirname "${BASH_SOURCE[0]}")/wine_support.sh"
[[ -f $exe ]] || fail "no such executable: $exe"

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
# The message and the button's caption are dark text on a light box.
dark=$(convert "$screenshot" -colorspace Gray -threshold 50% -negate -format '%[fx:round(mean*w*h)]' info:)
[[ $dark -ge 50 ]] || fail "the error box shows no text ($dark dark pixels, see $screenshot)"

# Enter presses the box's one button.
xdotool windowfocus --sync "$box" >/dev/null 2>&1 || true
xdotool key --clearmodifiers Return
expect_exit_zero "the error box was closed with Enter"

echo "OK: the failure was shown in an error box, no main window, exit code 0"
