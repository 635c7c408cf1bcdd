# shellcheck shell=bash
# Shared by the scripts that drive Windows executables under Wine; sourced, not run. They expect what
# scripts/test-win32.sh sets up: WINEPREFIX (a prepared prefix) and DISPLAY (an X server without a window
# manager, where Wine draws the frames itself).

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

[[ -n ${WINEPREFIX:-} && -d $WINEPREFIX ]] || fail "WINEPREFIX names no prepared prefix (run scripts/test-win32.sh)"
[[ -n ${DISPLAY:-} ]] || fail "DISPLAY is not set (run scripts/test-win32.sh)"
for tool in wine xdotool xwininfo import convert compare; do
    command -v "$tool" >/dev/null || fail "$tool is not installed (see scripts/test-win32.sh)"
done
export WINEDEBUG=${WINEDEBUG:--all}
# Wine names files in the locale's character set: the Korean ones need UTF-8, whatever the caller's.
export LANG=C.UTF-8 LC_ALL=C.UTF-8

# wait_until, stop_process and cleanup_on_exit; the X server itself is test-win32.sh's.
# shellcheck source=tests/e2e/x_session.sh
source "$(dirname "${BASH_SOURCE[0]}")/../e2e/x_session.sh"

work=$(mktemp -d)
app_pid=
cleanup() {
    stop_process "$app_pid"
    rm -rf "$work"
}
cleanup_on_exit cleanup

# Starts the executable $1 under Wine; its exit code is the program's.
start_program() {
    wine "$1" >"$work/app.log" 2>&1 </dev/null &
    app_pid=$!
}
app_exited() {
    ! kill -0 "$app_pid" 2>/dev/null
}
app_output() {
    if [[ -s $work/app.log ]]; then
        printf '\n--- program output ---\n%s' "$(cat "$work/app.log")"
    fi
}
# Waits for the program to end and fails unless its exit code is 0; $1 says after what.
expect_exit_zero() {
    wait_until 15 app_exited || fail "the program did not exit within 15 s of $1"
    local status=0
    wait "$app_pid" || status=$?
    app_pid=
    [[ $status -eq 0 ]] || fail "the program exited with status $status after $1$(app_output)"
}

# Prints "x y width height" of X window $1, frame included (Wine draws it).
window_geometry() {
    xwininfo -id "$1" | awk '/Absolute upper-left X:/ { x = $NF } /Absolute upper-left Y:/ { y = $NF }
        /^ *Width:/ { w = $NF } /^ *Height:/ { h = $NF } END { print x, y, w, h }'
}

# Fails unless screenshot $2 shows each text of the lines that follow, found by FindText.exe ($1) in the face
# each names (a line: dark|light, face, pixel height, weight, text; tab-separated).
expect_texts() {
    local find_text=$1 screenshot=$2 texts=$work/texts.txt output
    shift 2
    printf '%s\n' "$@" >"$texts"
    convert "$screenshot" "BMP3:$work/texts.bmp"
    output=$(wine "$find_text" "$(winepath -w "$work/texts.bmp")" "$(winepath -w "$texts")" 2>&1 </dev/null) ||
        fail "$screenshot does not show the texts in their faces:"$'\n'"$output"
    echo "$output"
}
# A line for expect_texts.
text_line() {
    printf '%s\t%s\t%s\t%s\t%s' "$@"
}
