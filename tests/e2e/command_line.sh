#!/usr/bin/env bash
# The command line of the real executable. --help, --version and unusable command lines are answered
# without a display (none is reachable while they run, so a window opened by mistake fails with 1); Qt's
# own options reach Qt: -platform and -display choose where the window opens, -style how the button looks.
# Usage: command_line.sh <phonebook-executable> <version>
set -euo pipefail

fail() {
    echo "FAIL: $*" >&2
    exit 1
}
[[ $# -eq 2 && -x $1 ]] || fail "usage: $0 <phonebook-executable> <version>"
exe=$1
version=$2

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=tests/e2e/x_session.sh
source "$here/x_session.sh"

work=$(mktemp -d)
app_pid=
cleanup() {
    stop_process "$app_pid"
    xsession_stop
    rm -rf "$work"
}
cleanup_on_exit cleanup

# Runs the program with no display at all; sets code, out and err.
run_headless() {
    set +e
    env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$exe" "$@" >"$work/out" 2>"$work/err"
    code=$?
    set -e
    out=$(cat "$work/out")
    err=$(cat "$work/err")
}
shown() {
    printf 'exit %s\n--- stdout ---\n%s\n--- stderr ---\n%s' "$code" "$out" "$err"
}

for arguments in --help -h "-style fusion --help"; do
    # shellcheck disable=SC2086 # one argument a word
    run_headless $arguments
    [[ $code -eq 0 && -z $err && $out == "Usage: phonebook [OPTION]..."* ]] || fail "$arguments: $(shown)"
done
for documented in --help --version -platform -style -display; do
    grep -q -- "^ .*$documented\b" "$work/out" || fail "--help does not list $documented: $(shown)"
done
echo "ok: --help prints $(wc -l <"$work/out") lines of usage and exits 0"
for arguments in --version "-style fusion --version"; do
    # shellcheck disable=SC2086 # one argument a word
    run_headless $arguments
    [[ $code -eq 0 && -z $err && $out == "phonebook $version" ]] || fail "$arguments: $(shown)"
done
echo "ok: --version prints '$out' and exits 0"

# Each unusable command line: one line on stderr naming the argument, nothing on stdout, exit 2.
while IFS='|' read -r arguments named; do
    # shellcheck disable=SC2086 # one argument a word
    run_headless $arguments
    lines=$(grep -c . <<<"$err" || true)
    [[ $code -eq 2 && -z $out && $lines -eq 1 && $err == "phonebook: "*"'$named'"* ]] ||
        fail "'$arguments' should fail with one line naming '$named': $(shown)"
    echo "ok: '$arguments' -> exit 2: $err"
done <<'TABLE'
--bogus|--bogus
-x|-x
-style fusion --frobnicate|--frobnicate
stray|stray
-- stray|stray
-style|-style
--help=yes|--help=yes
--version=2|--version=2
-reverse=1|-reverse=1
-platform=xcb|-platform=xcb
-qmljsdebugger|-qmljsdebugger
TABLE

# An option Qt knows only on another platform is left over once Qt has taken its own.
set +e
err=$(env -u DISPLAY -u WAYLAND_DISPLAY "$exe" -platform offscreen -display :1 2>&1 >/dev/null)
code=$?
set -e
[[ $code -eq 2 && $err == "phonebook: Qt did not take '-display' on this platform"* ]] ||
    fail "-display on the offscreen platform: exit $code: $err"
echo "ok: -display on the offscreen platform -> exit 2: $err"

# -platform reaches Qt: without a display the window opens offscreen and stays open until ended.
env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$exe" -platform offscreen >"$work/app.log" 2>&1 &
app_pid=$!
sleep 2
kill -0 "$app_pid" 2>/dev/null || fail "-platform offscreen did not reach Qt: $(cat "$work/app.log")"
stop_process "$app_pid"
app_pid=
echo "ok: -platform offscreen opens the window without a display"

app_exited() {
    ! kill -0 "$app_pid" 2>/dev/null
}
app_output() {
    printf '\n--- program output ---\n%s' "$(cat "$work/app.log")"
}
# The button's pixels as a text picture.
button_pixels() {
    import -window "$1" -crop 97x25+32+8 +repage txt:- | tail -n +2
}
xsession_start
display=$DISPLAY
# -display reaches Qt: the window opens on the display it names although DISPLAY is not set.
env -u DISPLAY QT_QPA_PLATFORM=xcb "$exe" -display "$display" >"$work/app.log" 2>&1 &
app_pid=$!
wid=$(find_window Form1)
button_pixels "$wid" >"$work/default.txt"
stop_process "$app_pid"
echo "ok: -display $display opens the window there without DISPLAY"

# -style reaches Qt: the same button in another style is drawn differently, and alike in the same one.
for style in Windows Fusion; do
    QT_QPA_PLATFORM=xcb QT_STYLE_OVERRIDE= "$exe" -style "$style" >"$work/app.log" 2>&1 &
    app_pid=$!
    wid=$(find_window Form1)
    button_pixels "$wid" >"$work/$style.txt"
    stop_process "$app_pid"
done
differing=$(diff "$work/Windows.txt" "$work/Fusion.txt" | grep -c '^<' || true)
[[ $differing -gt 50 ]] || fail "-style Windows and -style Fusion draw the button alike ($differing pixels differ)"
cmp -s "$work/default.txt" "$work/Fusion.txt" || fail "-style Fusion changed the button from the default (Fusion)"
echo "ok: -style Windows draws $differing of the button's 2425 pixels otherwise than -style Fusion"
echo "OK: the command line"
