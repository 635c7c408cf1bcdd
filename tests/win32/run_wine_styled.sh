#!/usr/bin/env bash
# Runs a Windows test program under Wine with the visual style "light" on or off, in a prefix of its own
# (tests/win32/prefix_copy.sh) at the screen density DPI (96 unless given), and passes on its output and exit
# code.
# Usage: run_wine_styled.sh [--dpi DPI] light|none <program.exe> [arguments...]
#   Needs WINEPREFIX and DISPLAY as scripts/test-win32.sh sets them.
set -euo pipefail

dpi=96
if [[ ${1:-} == --dpi ]]; then
    dpi=${2:-}
    shift 2 || true
fi
if [[ $# -lt 2 ]]; then
    echo "usage: $0 [--dpi DPI] light|none <program.exe> [arguments...]" >&2
    exit 2
fi
theme=$1
shift
# shellcheck source=tests/win32/wine_support.sh
source "$(dirname "${BASH_SOURCE[0]}")/wine_support.sh"
# shellcheck source=tests/win32/prefix_copy.sh
source "$(dirname "${BASH_SOURCE[0]}")/prefix_copy.sh"
use_prefix_copy "$dpi" "$theme"
status=0
wine "$@" >"$work/program.log" 2>&1 </dev/null || status=$?
cat "$work/program.log"
exit "$status"
