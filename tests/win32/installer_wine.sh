#!/usr/bin/env bash
# The Windows installer under Wine, as an administrator would use it: a silent install (/S) puts the program
# under Program Files, a Start-menu shortcut "전화번호부" to it with its icon, and its Add/Remove Programs
# entry in the registry; the installed program starts and shows its window; the silent uninstall named in
# that entry (QuietUninstallString) takes everything away again, leaving the prefix as it was.
# Usage: installer_wine.sh <phonebook-…-setup.exe> <version>
#   Needs WINEPREFIX and DISPLAY as scripts/test-win32.sh sets them; works in a copy of that prefix, on an X
#   server of its own (tests/win32/prefix_copy.sh), so that it can run beside the other tests.
set -euo pipefail

if [[ $# -ne 2 ]]; then
    echo "usage: $0 <setup.exe> <version>" >&2
    exit 2
fi
setup=$1
version=$2
# shellcheck source=tests/win32/wine_support.sh
source "$(dirname "${BASH_SOURCE[0]}")/wine_support.sh"
[[ -f $setup ]] || fail "no such installer: $setup"

# shellcheck source=tests/win32/prefix_copy.sh
source "$(dirname "${BASH_SOURCE[0]}")/prefix_copy.sh"
use_prefix_copy 96 ""

drive=$WINEPREFIX/drive_c
install_dir=$drive/Program\ Files/Phonebook
shortcut=$drive/ProgramData/Microsoft/Windows/Start\ Menu/Programs/전화번호부.lnk
key='HKEY_LOCAL_MACHINE\Software\Microsoft\Windows\CurrentVersion\Uninstall'

# The uninstall entries as text, one "name"=value a line (empty if the key is missing); $1 names the key.
export_key() {
    local file=$work/export.reg
    rm -f "$file"
    wine regedit /E "$(winepath -w "$file")" "$1" >/dev/null 2>&1 || true
    [[ -f $file ]] && iconv -f UTF-16 -t UTF-8 "$file" | tr -d '\r' | grep -v '^Windows Registry Editor' || true
}
# What an installation could leave behind: the files under Program Files and the Start menu, and the
# uninstall entries.
snapshot() {
    (cd "$drive" && find "Program Files" "ProgramData/Microsoft/Windows/Start Menu" | sort)
    export_key "$key"
}

snapshot >"$work/before.txt"

wine "$setup" /S >"$work/setup.log" 2>&1 </dev/null || fail "the silent install failed: $(cat "$work/setup.log")"
wineserver -w

[[ -f $install_dir/phonebook.exe ]] || fail "no phonebook.exe under Program Files after the install"
cmp -s "$install_dir/phonebook.exe" "$(dirname "$setup")/app/phonebook.exe" ||
    fail "the installed phonebook.exe is not the one built"
[[ -f $install_dir/uninstall.exe ]] || fail "no uninstaller beside the program"
[[ -f $shortcut ]] || fail "no Start-menu shortcut 전화번호부.lnk for all users"
# The link starts the program and shows its first icon, MAINICON.
fields=$("$(dirname "${BASH_SOURCE[0]}")/shortcut_fields.py" "$shortcut")
grep -qxF 'target=C:\Program Files\Phonebook\phonebook.exe' <<<"$fields" ||
    fail "the shortcut does not start the installed program: $fields"
grep -qxF 'icon=C:\Program Files\Phonebook\phonebook.exe,0' <<<"$fields" ||
    fail "the shortcut does not show the program's icon: $fields"

entry=$(export_key "$key\\Phonebook")
echo "$entry"
expect_value() {
    grep -qxF "\"$1\"=$2" <<<"$entry" || fail "the uninstall entry has no $1=$2"
}
expect_value DisplayName '"전화번호부"'
expect_value DisplayVersion "\"$version\""
expect_value DisplayIcon '"C:\\Program Files\\Phonebook\\phonebook.exe,0"'
expect_value Publisher '"Phonebook"'
expect_value UninstallString '"\"C:\\Program Files\\Phonebook\\uninstall.exe\""'
expect_value QuietUninstallString '"\"C:\\Program Files\\Phonebook\\uninstall.exe\" /S"'
size=$(sed -n 's/^"EstimatedSize"=dword:\([0-9a-f]*\)$/\1/p' <<<"$entry")
[[ -n $size ]] || fail "the uninstall entry has no EstimatedSize"
kilobytes=$(((16#$size)))
actual=$(($(du -sk "$install_dir" | cut -f1)))
[[ $kilobytes -gt 0 && $kilobytes -le $((actual + 8)) && $kilobytes -ge $((actual / 2)) ]] ||
    fail "EstimatedSize says $kilobytes KB, the installation takes $actual KB"

# The installed program, as the shortcut starts it.
start_program "$install_dir/phonebook.exe"
wid=$(find_window Form1 30)
xdotool windowfocus --sync "$wid" >/dev/null 2>&1 || true
xdotool key --clearmodifiers alt+F4
expect_exit_zero "alt+F4 in the installed program"

# The entry's own silent uninstall, as Add/Remove Programs would run it.
quiet=$(sed -n 's/^"QuietUninstallString"="\\"\(.*\)\\" \/S"$/\1/p' <<<"$entry" | sed 's/\\\\/\\/g')
wine "$quiet" /S >"$work/uninstall.log" 2>&1 </dev/null || fail "the silent uninstall failed: $(cat "$work/uninstall.log")"
# The uninstaller runs on from a copy of itself, so that it can remove its own file: wait for all of it.
wineserver -w

snapshot >"$work/after.txt"
diff -u "$work/before.txt" "$work/after.txt" >&2 || fail "the uninstall left the prefix changed (diff above)"
echo "OK: silent install, shortcut and uninstall entry, the installed program ran, silent uninstall left nothing"
