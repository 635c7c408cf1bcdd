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

xsession_scratch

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
# A mirrored window is refused (see docs/linux-desktop.md), so --help does not offer one.
! grep -q -- '-reverse' "$work/out" || fail "--help lists -reverse, which is refused: $(shown)"
echo "ok: --help prints $(wc -l <"$work/out") lines of usage and exits 0"
for arguments in --version "-style fusion --version" "-style=fusion -nograb --version"; do
    # shellcheck disable=SC2086 # one argument a word
    run_headless $arguments
    [[ $code -eq 0 && -z $err && $out == "phonebook $version" ]] || fail "$arguments: $(shown)"
done
echo "ok: --version prints '$out' and exits 0"

# Without options, or with only the end of them, the program goes on to open its window: here it cannot.
for arguments in "" --; do
    # shellcheck disable=SC2086 # one argument a word
    run_headless $arguments
    [[ $code -eq 1 && -z $out && $err == *"cannot open its window"* ]] ||
        fail "'$arguments' should go on to open the window: $(shown)"
done
echo "ok: no options, and '--' alone, go on to open the window"

# Each unusable command line: one line on stderr saying what is wrong with which argument, nothing on
# stdout, exit 2.
while IFS='|' read -r arguments said; do
    # shellcheck disable=SC2086 # one argument a word
    run_headless $arguments
    lines=$(grep -c . <<<"$err" || true)
    [[ $code -eq 2 && -z $out && $lines -eq 1 && $err == "phonebook: $said (try 'phonebook --help')" ]] ||
        fail "'$arguments' should fail with one line saying \"$said\": $(shown)"
    echo "ok: '$arguments' -> exit 2: $err"
done <<'TABLE'
--bogus|unknown option '--bogus'
-x|unknown option '-x'
-style fusion --frobnicate|unknown option '--frobnicate'
-help|unknown option '-help'
stray|unexpected argument 'stray'
-- stray|unexpected argument 'stray'
-|unexpected argument '-'
-style|'-style' needs a value
--help=yes|'--help=yes' takes no value
--version=2|'--version=2' takes no value
-reverse|'-reverse' is not taken: the window is laid out from left to right
--reverse|'--reverse' is not taken: the window is laid out from left to right
-reverse=1|'-reverse=1' is not taken: the window is laid out from left to right
-style fusion -reverse --version|'-reverse' is not taken: the window is laid out from left to right
-platform=xcb|'-platform=xcb' takes its value as the next argument
-qmljsdebugger|'-qmljsdebugger' needs '=' and a value
-geometry abc|'-geometry' needs WIDTHxHEIGHT{+-}X{+-}Y, not 'abc'
-geometry 500x|'-geometry' needs WIDTHxHEIGHT{+-}X{+-}Y, not '500x'
-geometry x400+1+2|'-geometry' needs WIDTHxHEIGHT{+-}X{+-}Y, not 'x400+1+2'
-geometry +100|'-geometry' needs WIDTHxHEIGHT{+-}X{+-}Y, not '+100'
-geometry +100+|'-geometry' needs WIDTHxHEIGHT{+-}X{+-}Y, not '+100+'
-geometry 5x4+1+2+3|'-geometry' needs WIDTHxHEIGHT{+-}X{+-}Y, not '5x4+1+2+3'
-geometry 5x4x1+2|'-geometry' needs WIDTHxHEIGHT{+-}X{+-}Y, not '5x4x1+2'
-geometry 5x4+1x2|'-geometry' needs WIDTHxHEIGHT{+-}X{+-}Y, not '5x4+1x2'
-qwindowgeometry +-1+2|'-qwindowgeometry' needs WIDTHxHEIGHT{+-}X{+-}Y, not '+-1+2'
-geometry 500x400+99999999999+0|'-geometry' needs WIDTHxHEIGHT{+-}X{+-}Y, not '500x400+99999999999+0'
TABLE

# A geometry is read before the window is opened, so a usable one lets --version answer.
for geometry in 500x400 =500x400+1+2 +0-0 -10+20 1X2 9x99+90-9; do
    run_headless -geometry "$geometry" --version
    [[ $code -eq 0 && $out == "phonebook $version" ]] || fail "-geometry $geometry --version: $(shown)"
done
echo "ok: usable geometries pass"

# An option Qt knows only on another platform is left over once Qt has taken its own.
set +e
# Bounded: a program that took the option would open its window offscreen and stay.
err=$(env -u DISPLAY -u WAYLAND_DISPLAY timeout 10 "$exe" -platform offscreen -display :1 2>&1 >/dev/null)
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
# Once started, what Qt says reaches the user at once: this platform's word on the window's raise.
grep -q "This plugin does not support raise()" "$work/app.log" ||
    fail "-platform offscreen: Qt's word on the raise did not reach stderr: $(cat "$work/app.log")"
stop_process "$app_pid"
app_pid=
echo "ok: -platform offscreen opens the window without a display, and Qt's words while it runs reach stderr"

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
import -window "$wid" "$work/default.png"
stop_process "$app_pid"
echo "ok: -display $display opens the window there without DISPLAY"

# Under a right-to-left locale the window stays as the layout declares it, left to right.
LANG=he_IL.UTF-8 LC_ALL=he_IL.UTF-8 LANGUAGE=he QT_QPA_PLATFORM=xcb "$exe" >"$work/app.log" 2>&1 &
app_pid=$!
wid=$(find_window Form1)
import -window "$wid" "$work/hebrew.png"
stop_process "$app_pid"
differing=$(compare -metric AE "$work/default.png" "$work/hebrew.png" null: 2>&1) || true
[[ $differing == 0 ]] || fail "under a Hebrew locale the window is drawn otherwise ($differing pixels differ)"
echo "ok: under a Hebrew locale the window is drawn as under the default one"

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
