#!/usr/bin/env bash
# Started where no display can be reached, the program says so in one line on
# stderr and exits with 1, instead of aborting.
set -euo pipefail
exe=${1:?usage: no_display.sh <phonebook executable>}

for display in "" ":99999"; do
    set +e
    err=$(env -u WAYLAND_DISPLAY DISPLAY="$display" QT_QPA_PLATFORM=xcb "$exe" 2>&1 >/dev/null)
    code=$?
    set -e
    lines=$(printf '%s\n' "$err" | grep -c . || true)
    if [[ $code -ne 1 || $lines -ne 1 || $err != *"cannot open its window: no display could be reached"* ]]; then
        echo "FAIL: with DISPLAY='$display' the program exited $code and printed:" >&2
        printf '%s\n' "$err" >&2
        exit 1
    fi
    echo "ok: DISPLAY='$display' -> exit $code: $err"
done
