#!/usr/bin/env bash
# The tests of the program's logic, the tree and the layout loader link no window system: no Qt, no X,
# no graphics library among the shared libraries they need. The program itself is the control: it needs
# Qt, so a check that could not see Qt fails here too.
# Usage: links_no_window_system.sh <program> <test executable>...
set -euo pipefail
program=${1:?usage: links_no_window_system.sh <program> <test executable>...}
shift
[[ $# -gt 0 ]] || { echo "usage: links_no_window_system.sh <program> <test executable>..." >&2; exit 2; }

window_system='^lib(Qt[0-9]|X11|xcb|GL|EGL|OpenGL|wayland|gtk|gdk|fontconfig|freetype)'

needed() {
    readelf --dynamic --wide "$1" | sed -n 's/.*(NEEDED).*\[\(.*\)\]$/\1/p'
}

if ! needed "$program" | grep -Eq "$window_system"; then
    echo "FAIL: the check sees no window system library in $program either:" >&2
    needed "$program" >&2
    exit 1
fi
status=0
for exe in "$@"; do
    found=$(needed "$exe" | grep -E "$window_system" || true)
    if [[ -n $found ]]; then
        echo "FAIL: $(basename "$exe") needs" $found >&2
        status=1
    else
        echo "ok: $(basename "$exe") needs" $(needed "$exe")
    fi
done
exit $status
