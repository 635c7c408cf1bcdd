#!/usr/bin/env bash
# Runs a Windows test program under Wine with the visual style "light" on or off, in a prefix of its own
# (tests/win32/prefix_copy.sh) at the screen density DPI (96 unless given), and passes on its output and exit
# code. With --only-font, the only font of the host's that Wine finds is FAMILY's regular face (besides
# Wine's own, which have no Hangul).
# Usage: run_wine_styled.sh [--dpi DPI] [--only-font FAMILY] light|none <program.exe> [arguments...]
#   Needs WINEPREFIX and DISPLAY as scripts/test-win32.sh sets them.
set -euo pipefail

dpi=96 only_font=
while [[ ${1:-} == --dpi || ${1:-} == --only-font ]]; do
    [[ $# -ge 2 ]] || break
    if [[ $1 == --dpi ]]; then dpi=$2; else only_font=$2; fi
    shift 2
done
if [[ $# -lt 2 ]]; then
    echo "usage: $0 [--dpi DPI] [--only-font FAMILY] light|none <program.exe> [arguments...]" >&2
    exit 2
fi
theme=$1
shift
# shellcheck source=tests/win32/wine_support.sh
source "$(dirname "${BASH_SOURCE[0]}")/wine_support.sh"
# shellcheck source=tests/win32/prefix_copy.sh
source "$(dirname "${BASH_SOURCE[0]}")/prefix_copy.sh"
if [[ -n $only_font ]]; then
    file=$(fc-list ":family=$only_font:style=Regular" file | head -n 1)
    file=${file%%:*}
    [[ -f $file ]] || fail "no font of the family $only_font"
    mkdir "$work/fonts"
    cp "$file" "$work/fonts/"
    printf '<?xml version="1.0"?>\n<fontconfig>\n  <dir>%s</dir>\n  <cachedir>%s</cachedir>\n</fontconfig>\n' \
        "$work/fonts" "$work/fonts" >"$work/fonts.conf"
    export FONTCONFIG_FILE=$work/fonts.conf
fi
use_prefix_copy "$dpi" "$theme"
if [[ -n $only_font ]]; then
    # The prefix lists the host's fonts it found when it was made, and Wine loads what it lists: only the
    # fonts found now stay (the copy's server has ended, so its registry is on disk).
    sed -i '/^"[^"]*"="Z:\\\\usr\\\\share\\\\fonts\\\\/d' "$WINEPREFIX/system.reg"
fi
status=0
wine "$@" >"$work/program.log" 2>&1 </dev/null || status=$?
cat "$work/program.log"
exit "$status"
