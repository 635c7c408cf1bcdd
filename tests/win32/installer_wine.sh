#!/usr/bin/env bash
# The Windows installer under Wine, as an administrator would use it: a silent install (/S) puts the program
# under Program Files, a Start-menu shortcut "전화번호부" to it with its icon, and its Add/Remove Programs
# entry in the registry; the installed program starts and shows its window. While it runs, a silent upgrade
# and the silent uninstall named in the entry (QuietUninstallString) both fail (non-zero) and change nothing;
# once it is closed the upgrade replaces the program. Installed once more page by page, the last page starts
# the program; the uninstall then takes everything away again, leaving the prefix as it was.
# Usage: installer_wine.sh <phonebook-…-setup.exe> <version> <phonebook.exe it must install> <RunCommandLine.exe>
#   Needs WINEPREFIX and DISPLAY as scripts/test-win32.sh sets them; works in a copy of that prefix, on an X
#   server of its own (tests/win32/prefix_copy.sh), so that it can run beside the other tests.
set -euo pipefail

if [[ $# -ne 4 ]]; then
    echo "usage: $0 <setup.exe> <version> <phonebook.exe> <RunCommandLine.exe>" >&2
    exit 2
fi
setup=$1
version=$2
program=$3
run_command_line=$4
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
    # The 64-bit view, where a 64-bit system keeps the 64-bit program's entry (a 32-bit system has only one).
    wine reg export "$1" "$(winepath -w "$file")" /y /reg:64 >/dev/null 2>&1 || true
    [[ -f $file ]] && iconv -f UTF-16 -t UTF-8 "$file" | tr -d '\r' | grep -v '^Windows Registry Editor' || true
}
# What an installation could leave behind or change: the files under Program Files and the Start menu, with
# their sizes and times of change (the installer keeps a file's own time of change, the system notes the
# write), and the uninstall entries.
snapshot() {
    (cd "$drive" && find "Program Files" "ProgramData/Microsoft/Windows/Start Menu" -printf '%p %s %T@ %C@\n' | sort)
    export_key "$key"
}
# Runs the command line $2 as the system would and prints its exit code; $1 names the run. Then waits for
# whatever the run started (an uninstaller's clean-up of its own file), unless the program runs, which keeps
# the prefix's server up: a run refused for it leaves nothing running.
run_silently() {
    local what=$1 status=0
    wine "$run_command_line" "$2" >"$work/$what.log" 2>&1 </dev/null || status=$?
    if [[ -z $app_pid ]] || app_exited; then
        wineserver -w
    fi
    echo "$what: exit code $status" >&2
    echo "$status"
}
(cd "$drive" && find "Program Files" "ProgramData/Microsoft/Windows/Start Menu" | sort) >"$work/before.txt"
export_key "$key" >>"$work/before.txt"

[[ $(run_silently install "\"$(winepath -w "$setup")\" /S") -eq 0 ]] || fail "the silent install failed: $(cat "$work/install.log")"

[[ -f $install_dir/phonebook.exe ]] || fail "no phonebook.exe under Program Files after the install"
cmp -s "$install_dir/phonebook.exe" "$program" || fail "the installed phonebook.exe is not $program"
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
expect_value UninstallString '"\"C:\\Program Files\\Phonebook\\uninstall.exe\" _?=C:\\Program Files\\Phonebook"'
expect_value QuietUninstallString '"\"C:\\Program Files\\Phonebook\\uninstall.exe\" /S _?=C:\\Program Files\\Phonebook"'
expect_value VersionMajor "dword:$(printf %08x "${version%%.*}")"
minor=${version#*.}
expect_value VersionMinor "dword:$(printf %08x "${minor%%.*}")"
# The day of the installation, as the system shows it: YYYYMMDD (today, or yesterday just past midnight).
install_date=$(sed -n 's/^"InstallDate"="\([0-9]\{8\}\)"$/\1/p' <<<"$entry")
[[ $install_date == "$(date +%Y%m%d)" || $install_date == "$(date -d '1 minute ago' +%Y%m%d)" ]] ||
    fail "the uninstall entry's InstallDate is '${install_date}', not today as YYYYMMDD"
size=$(sed -n 's/^"EstimatedSize"=dword:\([0-9a-f]*\)$/\1/p' <<<"$entry")
[[ -n $size ]] || fail "the uninstall entry has no EstimatedSize"
kilobytes=$(((16#$size)))
actual=$(($(du -sk "$install_dir" | cut -f1)))
[[ $kilobytes -gt 0 && $kilobytes -le $((actual + 8)) && $kilobytes -ge $((actual / 2)) ]] ||
    fail "EstimatedSize says $kilobytes KB, the installation takes $actual KB"

# The entry's own silent uninstall, as Add/Remove Programs runs it.
quiet=$(sed -n 's/^"QuietUninstallString"="\(.*\)"$/\1/p' <<<"$entry" | sed 's/\\\(.\)/\1/g')

# The installed program, as the shortcut starts it.
start_program "$install_dir/phonebook.exe"
wid=$(find_window Form1 30)

# While it runs: an upgrade (here from an older version, as the entry says) and an uninstall must both fail
# and leave everything as it was.
wine reg add 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Phonebook' /v DisplayVersion /d 0.9.0.0 /f \
    /reg:64 >/dev/null 2>&1 || fail "cannot mark the installation as an older version"
snapshot >"$work/running.txt"
grep -qxF '"DisplayVersion"="0.9.0.0"' "$work/running.txt" || fail "the entry was not marked as an older version"
status=$(run_silently upgrade-while-running "\"$(winepath -w "$setup")\" /S")
[[ $status -ne 0 ]] || fail "a silent upgrade over a running copy succeeded"
snapshot | diff -u "$work/running.txt" - >&2 || fail "a silent upgrade over a running copy changed the installation"
status=$(run_silently uninstall-while-running "$quiet")
[[ $status -ne 0 ]] || fail "a silent uninstall while the program runs succeeded"
snapshot | diff -u "$work/running.txt" - >&2 || fail "a silent uninstall while the program runs changed the installation"
app_exited && fail "the program ended during the failed upgrade and uninstall"

xdotool windowfocus --sync "$wid" >/dev/null 2>&1 || true
xdotool key --clearmodifiers alt+F4
expect_exit_zero "alt+F4 in the installed program"

# Closed, the upgrade replaces the program and updates the entry.
[[ $(run_silently upgrade "\"$(winepath -w "$setup")\" /S") -eq 0 ]] || fail "the silent upgrade failed: $(cat "$work/upgrade.log")"
cmp -s "$install_dir/phonebook.exe" "$program" || fail "after the upgrade the installed phonebook.exe is not $program"
program_line() {
    grep '^Program Files/Phonebook/phonebook.exe ' "$1"
}
snapshot >"$work/upgraded.txt"
[[ $(program_line "$work/upgraded.txt") != "$(program_line "$work/running.txt")" ]] ||
    fail "the upgrade did not write phonebook.exe anew"
grep -qxF "\"DisplayVersion\"=\"$version\"" <<<"$(export_key "$key\\Phonebook")" ||
    fail "after the upgrade the entry does not say version $version"

# Once more as a person installs: Return on each page; on the last one, whose box to start the program is
# ticked, Return ends the installer and starts the program.
start_program "$setup"
setup_wid=$(find_window '전화번호부 설치 *' 30)
program_window() {
    xdotool search --onlyvisible --name '^Form1$' 2>/dev/null | head -1
}
for _ in $(seq 30); do
    if [[ -n $(program_window) ]] || app_exited; then
        break
    fi
    xdotool windowfocus --sync "$setup_wid" >/dev/null 2>&1 || true
    xdotool key --clearmodifiers Return
    sleep 1
done
expect_exit_zero "Return on the installer's pages"
wait_until 20 program_window >/dev/null || fail "the installer's last page did not start the program"
wid=$(program_window)
xdotool windowfocus --sync "$wid" >/dev/null 2>&1 || true
xdotool key --clearmodifiers alt+F4
# shellcheck disable=SC2317 # run by wait_until
program_closed() {
    [[ -z $(program_window) ]]
}
wait_until 15 program_closed || fail "the program the installer started did not close on alt+F4"
wineserver -w

[[ $(run_silently uninstall "$quiet") -eq 0 ]] || fail "the silent uninstall failed: $(cat "$work/uninstall.log")"
(cd "$drive" && find "Program Files" "ProgramData/Microsoft/Windows/Start Menu" | sort) >"$work/after.txt"
export_key "$key" >>"$work/after.txt"
diff -u "$work/before.txt" "$work/after.txt" >&2 || fail "the uninstall left the prefix changed (diff above)"
echo "OK: silent install, shortcut and uninstall entry; upgrade and uninstall refused (non-zero, nothing changed) while the program ran; after it closed, silent upgrade; an install page by page, whose last page started the program; silent uninstall, which left nothing"
