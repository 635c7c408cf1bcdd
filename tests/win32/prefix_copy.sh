# shellcheck shell=bash
# A Wine prefix of a test's own, set to a screen density and a visual style; sourced after wine_support.sh.
#   use_prefix_copy DPI THEME [SCREEN [WORKAREA]]
#                               copies the shared prefix (WINEPREFIX) into $work, sets LogPixels to DPI and,
#                               unless THEME is empty, Wine's visual style "light" on (light) or off (none),
#                               and starts an X server of its own with one screen of SCREEN (WIDTHxHEIGHT;
#                               by default 3840x2160, large enough for a window scaled to 192 dpi), whose
#                               work area is WORKAREA ("X,Y,W,H" on the root, as a panel leaves it) if given.
#                               The copy's server and the X server end with the script.
# A copy costs far less than a new prefix, and its own server keeps it apart from the shared one, so a test
# that uses one can run beside the others.

# shellcheck disable=SC2317 # run by the trap
_prefix_copy_cleanup() {
    stop_process "$app_pid"
    wineserver -k 2>/dev/null || true
    xsession_stop
    rm -rf "$work"
}

use_prefix_copy() {
    local dpi=$1 theme=$2 screen=${3:-3840x2160} workarea=${4:-}
    [[ $dpi =~ ^[0-9]+$ && $dpi -ge 96 ]] || fail "not a density: $dpi"
    [[ $workarea =~ ^([0-9]+,[0-9]+,[0-9]+,[0-9]+)?$ ]] || fail "not a work area: $workarea"
    [[ $theme =~ ^(|light|none)$ ]] || fail "not a theme: $theme (light or none)"
    [[ $screen =~ ^[0-9]+x[0-9]+$ ]] || fail "not a screen size: $screen"
    cp -a "$WINEPREFIX" "$work/prefix"
    export WINEPREFIX=$work/prefix
    cleanup_on_exit _prefix_copy_cleanup
    if [[ -n $workarea ]]; then
        # Kept on the root while no client is connected (-noreset), read by Wine as it starts.
        xsession_start -- -noreset -screen 0 "${screen}x24"
        xprop -root -f _NET_WORKAREA 32c -set _NET_WORKAREA "${workarea//,/, }"
    else
        xsession_start -- -screen 0 "${screen}x24"
    fi
    # The copy's services start with its first program and keep that one's output open: given none.
    wine cmd /c exit >/dev/null 2>&1 </dev/null || true
    {
        printf 'Windows Registry Editor Version 5.00\r\n\r\n'
        printf '[HKEY_CURRENT_USER\\Control Panel\\Desktop]\r\n"LogPixels"=dword:%08x\r\n\r\n' "$dpi"
        if [[ -n $theme ]]; then
            # A new prefix names the style "light" and, saying nothing of whether it is on, has it on.
            printf '[HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\ThemeManager]\r\n'
            printf '"ThemeActive"="%s"\r\n' "$([[ $theme == light ]] && echo 1 || echo 0)"
        fi
    } >"$work/settings.reg"
    wine regedit /S "$(winepath -w "$work/settings.reg")"
    wineserver -w
}
