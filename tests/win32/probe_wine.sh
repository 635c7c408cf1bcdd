#!/usr/bin/env bash
# Reads the real program from another process (WindowProbe.exe): its layout at the screen's density, and the
# list through MSAA after pressing the button through MSAA three times. The program must then close with
# exit code 0 on alt+F4.
# Usage: probe_wine.sh <phonebook.exe> <WindowProbe.exe> <dpi> [screenshot.png]
#   Needs WINEPREFIX and DISPLAY as scripts/test-win32.sh sets them. At 96 dpi it runs there; at any other
#   density in a copy of that prefix set to it (LogPixels) on an X server of its own, large enough for the
#   scaled window. The screenshot of the window (if asked for) shows it after the probe, with three rows.
set -euo pipefail

if [[ $# -lt 3 || $# -gt 4 ]]; then
    echo "usage: $0 <phonebook.exe> <WindowProbe.exe> <dpi> [screenshot.png]" >&2
    exit 2
fi
exe=$1
probe=$2
dpi=$3
screenshot=${4:-}
# shellcheck source=tests/win32/wine_support.sh
source "$(dirname "${BASH_SOURCE[0]}")/wine_support.sh"
[[ -f $exe && -f $probe ]] || fail "no such executable: $exe or $probe"
[[ $dpi =~ ^[0-9]+$ && $dpi -ge 96 ]] || fail "not a density: $dpi"

if [[ $dpi -ne 96 ]]; then
    # A copy costs far less than a new prefix; its own server keeps it apart from the shared one.
    cp -a "$WINEPREFIX" "$work/prefix"
    export WINEPREFIX=$work/prefix
    cleanup_density() {
        stop_process "$app_pid"
        wineserver -k 2>/dev/null || true
        xsession_stop
        rm -rf "$work"
    }
    cleanup_on_exit cleanup_density
    xsession_start -- -screen 0 3840x2160x24
    printf 'Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\Control Panel\\Desktop]\r\n"LogPixels"=dword:%08x\r\n' \
        "$dpi" >"$work/dpi.reg"
    wine regedit /S "$(winepath -w "$work/dpi.reg")"
    wineserver -w
fi

start_program "$exe"
wid=$(find_window Form1 30)

status=0
wine "$probe" "$dpi" >"$work/probe.log" 2>&1 </dev/null || status=$?
cat "$work/probe.log"
[[ $status -eq 0 ]] || fail "the probe found faults at $dpi dpi (exit $status)$(app_output)"
if [[ -n $screenshot ]]; then
    mkdir -p "$(dirname "$screenshot")"
    sleep 0.5
    import -window "$wid" "$screenshot" || fail "cannot take a screenshot of the window"
    echo "screenshot: $screenshot"
fi
xdotool windowfocus --sync "$wid" >/dev/null 2>&1 || true
xdotool key --clearmodifiers alt+F4
expect_exit_zero "alt+F4"
echo "OK: layout at $dpi dpi and the list through MSAA as expected, exit code 0"
