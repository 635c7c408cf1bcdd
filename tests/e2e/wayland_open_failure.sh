#!/usr/bin/env bash
# Where no window can be opened, the program says why in one line on stderr and exits with 1: no display
# named at all, a display that cannot be reached, or Qt's platform plugin missing, named. The missing
# Wayland plugin is a copy of the executable whose qt.conf points Qt at plugins without it, as on a
# machine without qt6-wayland.
# Usage: wayland_open_failure.sh <phonebook executable>
set -euo pipefail
exe=${1:?usage: wayland_open_failure.sh <phonebook executable>}

fail() {
    echo "FAIL: $*" >&2
    exit 1
}
[[ -x $exe ]] || fail "not an executable: $exe"
# The build's own architecture (the build passes it); another's Qt may be installed beside it.
xcb=/usr/lib/${PHONEBOOK_MULTIARCH:-$(dpkg-architecture -qDEB_HOST_MULTIARCH)}/qt6/plugins/platforms/libqxcb.so
[[ -f $xcb ]] || fail "Qt's xcb platform plugin is not installed ($xcb, qt6-base)"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A runtime directory with no compositor in it.
mkdir -m 700 "$work/runtime"
mkdir -p "$work/without-wayland/plugins/platforms"
cp "$exe" "$work/without-wayland/"
ln -s "$xcb" "$work/without-wayland/plugins/platforms/"
printf '[Paths]\nPlugins=%s\n' "$work/without-wayland/plugins" >"$work/without-wayland/qt.conf"
copy=$work/without-wayland/$(basename "$exe")

# Each case: the executable, the environment (VAR=value; a bare VAR is unset), what the line must say.
cases=(
    "$exe|DISPLAY WAYLAND_DISPLAY|no display could be reached (neither WAYLAND_DISPLAY nor DISPLAY is set)"
    "$exe|DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM=wayland|no display could be reached (neither WAYLAND_DISPLAY nor DISPLAY is set)"
    "$exe|DISPLAY WAYLAND_DISPLAY=nowhere QT_QPA_PLATFORM=wayland|no display could be reached (WAYLAND_DISPLAY=nowhere)"
    "$exe|DISPLAY=:99999 WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb|no display could be reached (DISPLAY=:99999)"
    "$exe|DISPLAY WAYLAND_DISPLAY=wayland-0 QT_QPA_PLATFORM=nosuch|Qt's platform plugin \"nosuch\" is not installed"
    "$copy|DISPLAY WAYLAND_DISPLAY=wayland-0 QT_QPA_PLATFORM=wayland|Qt's platform plugin \"wayland\" is not installed (Debian package qt6-wayland)"
    "$exe|DISPLAY=:99999 WAYLAND_DISPLAY=nowhere XDG_SESSION_TYPE=wayland|no display could be reached (WAYLAND_DISPLAY=nowhere, DISPLAY=:99999)"
    # A Wayland desktop's session without the plugin and without XWayland: Qt tries Wayland, then X.
    "$copy|DISPLAY WAYLAND_DISPLAY=wayland-0 XDG_SESSION_TYPE=wayland|Qt's platform plugin \"wayland\" is not installed (Debian package qt6-wayland), and no display could be reached (DISPLAY is not set)"
)

for case in "${cases[@]}"; do
    IFS='|' read -r program settings expected <<<"$case"
    # env takes its unsettings before its settings.
    unsettings=(-u QT_QPA_PLATFORM -u XDG_SESSION_TYPE)
    settings_set=(XDG_RUNTIME_DIR="$work/runtime")
    for setting in $settings; do
        if [[ $setting == *=* ]]; then
            settings_set+=("$setting")
        else
            unsettings+=(-u "$setting")
        fi
    done
    set +e
    err=$(env "${unsettings[@]}" "${settings_set[@]}" "$program" 2>&1 >/dev/null)
    code=$?
    set -e
    lines=$(printf '%s\n' "$err" | grep -c . || true)
    if [[ $code -ne 1 || $lines -ne 1 || $err != *": cannot open its window: $expected" ]]; then
        fail "with $settings ($(basename "$(dirname "$program")")/$(basename "$program")) the program exited" \
            "$code and printed:"$'\n'"$err"$'\n'"expected one line ending: cannot open its window: $expected"
    fi
    echo "ok: $settings -> exit $code: $err"
done
