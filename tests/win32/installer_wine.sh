#!/usr/bin/env bash
# The Windows installer under Wine. For the user alone (a standard user's /S; /S /CURRENTUSER): the program
# under the user's %LOCALAPPDATA%\Programs, the user's own shortcut and an HKCU entry, Program Files and HKLM
# untouched; a running copy blocks its upgrade and uninstall; the uninstall leaves nothing; /ALLUSERS is
# refused to a standard user. An installation that cannot make its shortcut (a folder stands in its place;
# the POSIX locale, where Wine cannot name a file 전화번호부.lnk) fails and leaves nothing. As an administrator
# would use it: a silent install (/S) puts the program under Program Files, a Start-menu shortcut
# "전화번호부" to it with its icon, and its Add/Remove Programs
# entry in the registry; the installed program starts and shows its window. While it runs, a silent upgrade
# and the silent uninstall named in the entry (QuietUninstallString) both fail (non-zero) and change nothing;
# installed page by page instead, the installer asks for the program to be closed, and Cancel there changes
# nothing; once it is closed the upgrade replaces the program; an installation for the user alone over it is
# refused.
# Cancel on the first page asks first. Installed once more page by page, each page in the faces its texts
# must be drawn in, the last page starts the program; the uninstall then takes everything away again,
# leaving the prefix as it was.
# Usage: installer_wine.sh <phonebook-…-setup.exe> <version> <phonebook.exe it must install> <RunCommandLine.exe>
#                          <FindText.exe>
#   Needs WINEPREFIX and DISPLAY as scripts/test-win32.sh sets them; works in a copy of that prefix, on an X
#   server of its own (tests/win32/prefix_copy.sh), so that it can run beside the other tests.
set -euo pipefail

if [[ $# -ne 5 ]]; then
    echo "usage: $0 <setup.exe> <version> <phonebook.exe> <RunCommandLine.exe> <FindText.exe>" >&2
    exit 2
fi
setup=$1
version=$2
program=$3
run_command_line=$4
find_text=$5
# The shortcut's name is Hangul, which Wine writes to the disk only in a UTF-8 locale.
export LANG=C.UTF-8
unset LC_ALL
# shellcheck source=tests/win32/wine_support.sh
source "$(dirname "${BASH_SOURCE[0]}")/wine_support.sh"

# The installer's box over its page $1 (a second window of the same caption), once it shows, within $2 s.
box_over() {
    local page=$1
    # shellcheck disable=SC2317 # run by wait_until
    _box() { xdotool search --onlyvisible --name '^전화번호부 설치 *$' 2>/dev/null | grep -vx "$page" | head -1; }
    wait_until "$2" _box >/dev/null && _box
}
[[ -f $setup ]] || fail "no such installer: $setup"

# shellcheck source=tests/win32/prefix_copy.sh
source "$(dirname "${BASH_SOURCE[0]}")/prefix_copy.sh"
use_prefix_copy 96 ""

drive=$WINEPREFIX/drive_c
install_dir=$drive/Program\ Files/Phonebook
shortcut=$drive/ProgramData/Microsoft/Windows/Start\ Menu/Programs/전화번호부.lnk
key='HKEY_LOCAL_MACHINE\Software\Microsoft\Windows\CurrentVersion\Uninstall'
profile=users/$(id -un)
user_dir=$drive/$profile/AppData/Local/Programs/Phonebook
user_shortcut=$drive/$profile/AppData/Roaming/Microsoft/Windows/Start\ Menu/Programs/전화번호부.lnk
user_key='HKEY_CURRENT_USER\Software\Microsoft\Windows\CurrentVersion\Uninstall'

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
# The same of the user's own places.
user_snapshot() {
    (cd "$drive/$profile" && find AppData/Local/Programs "AppData/Roaming/Microsoft/Windows/Start Menu" \
        -printf '%p %s %T@ %C@\n' 2>/dev/null | sort)
    export_key "$user_key"
}
# Both, without times: what an installation that did not happen must leave as it was.
everything() {
    (cd "$drive" && find "Program Files" "ProgramData/Microsoft/Windows/Start Menu" "$profile/AppData/Local/Programs" \
        "$profile/AppData/Roaming/Microsoft/Windows/Start Menu" 2>/dev/null | sort)
    export_key "$key"
    export_key "$user_key"
}
# Runs the command line $2 as the system would (as a standard user with $2 --standard-user and the line $3)
# and prints its exit code; $1 names the run. Then waits for
# whatever the run started (an uninstaller's clean-up of its own file), unless the program runs, which keeps
# the prefix's server up: a run refused for it leaves nothing running.
run_silently() {
    local what=$1 status=0
    wine "$run_command_line" "${@:2}" >"$work/$what.log" 2>&1 </dev/null || status=$?
    if [[ -z $app_pid ]] || app_exited; then
        wineserver -w
    fi
    echo "$what: exit code $status" >&2
    echo "$status"
}
# The folder and the key that hold what each user installs, shared by every program that does, as a user's
# Windows has them; the user's installation makes its own in each.
mkdir -p "$drive/$profile/AppData/Local/Programs"
wine reg add "$user_key" /f >/dev/null 2>&1 || fail "cannot make $user_key"
everything >"$work/before.txt"
quoted_setup="\"$(winepath -w "$setup")\""

# --- For the user alone ---
snapshot >"$work/machine-before.txt"
# Wine's user is an administrator: a standard user's token has that group for denying only.
[[ $(run_silently standard-user-for-all --standard-user "$quoted_setup /S /ALLUSERS") -eq 4 ]] ||
    fail "a standard user's installation for all users was not refused with 4"
everything | diff -u "$work/before.txt" - >&2 || fail "a standard user's refused installation for all users changed something"
# A standard user's silent install is for the user alone without being asked.
[[ $(run_silently user-install --standard-user "$quoted_setup /S") -eq 0 ]] ||
    fail "a standard user's silent install failed: $(cat "$work/user-install.log")"
cmp -s "$user_dir/phonebook.exe" "$program" || fail "no $program under the user's AppData/Local/Programs/Phonebook"
[[ -f $user_shortcut ]] || fail "no Start-menu shortcut 전화번호부.lnk of the user's own"
windows_user_dir="C:\\users\\$(id -un)\\AppData\\Local\\Programs\\Phonebook"
reg_user_dir=${windows_user_dir//\\/\\\\}
fields=$("$(dirname "${BASH_SOURCE[0]}")/shortcut_fields.py" "$user_shortcut")
grep -qxF "target=$windows_user_dir\\phonebook.exe" <<<"$fields" ||
    fail "the user's shortcut does not start the user's program: $fields"
user_entry=$(export_key "$user_key\\Phonebook")
grep -qxF '"DisplayName"="전화번호부"' <<<"$user_entry" || fail "no HKCU uninstall entry: $user_entry"
grep -qxF '"QuietUninstallString"="\"'"$reg_user_dir"'\\uninstall.exe\" /S _?='"$reg_user_dir"'"' <<<"$user_entry" ||
    fail "the HKCU entry does not uninstall the user's installation: $user_entry"
snapshot | diff -u "$work/machine-before.txt" - >&2 || fail "the installation for the user alone changed Program Files or HKLM"
user_quiet=$(sed -n 's/^"QuietUninstallString"="\(.*\)"$/\1/p' <<<"$user_entry" | sed 's/\\\(.\)/\1/g')
# A running copy blocks the upgrade and the uninstall here as well.
start_program "$user_dir/phonebook.exe"
wid=$(find_window Form1 30)
user_snapshot >"$work/user-running.txt"
[[ $(run_silently user-upgrade-while-running "$quoted_setup /S /CURRENTUSER") -eq 2 ]] ||
    fail "a silent upgrade of the user's installation over a running copy did not fail with 2"
[[ $(run_silently user-uninstall-while-running "$user_quiet") -eq 2 ]] ||
    fail "a silent uninstall of the user's installation while it runs did not fail with 2"
user_snapshot | diff -u "$work/user-running.txt" - >&2 || fail "a refused run changed the user's installation"
xdotool windowfocus --sync "$wid" >/dev/null 2>&1 || true
xdotool key --clearmodifiers alt+F4
expect_exit_zero "alt+F4 in the user's program"
[[ $(run_silently user-uninstall "$user_quiet") -eq 0 ]] || fail "the silent uninstall of the user's installation failed"
everything | diff -u "$work/before.txt" - >&2 || fail "the user's install and uninstall left the prefix changed"

# --- An installation that cannot make its shortcut takes back what it did ---
mkdir "$shortcut"
[[ $(run_silently blocked-shortcut "$quoted_setup /S") -eq 3 ]] ||
    fail "an install whose shortcut could not be made did not fail with 3: $(cat "$work/blocked-shortcut.log")"
rmdir "$shortcut"
everything | diff -u "$work/before.txt" - >&2 || fail "an install whose shortcut could not be made left something"
status=0
env -u LC_ALL -u LANGUAGE LANG=C wine "$run_command_line" "$quoted_setup /S" >"$work/posix.log" 2>&1 </dev/null || status=$?
wineserver -w
[[ $status -eq 3 ]] || fail "in the POSIX locale the install exited with $status, not 3"
everything | diff -u "$work/before.txt" - >&2 || fail "an install in the POSIX locale left something"

# --- For all users, as an administrator ---

[[ $(run_silently install "$quoted_setup /S") -eq 0 ]] || fail "the silent install failed: $(cat "$work/install.log")"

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
# Installed page by page, the box asks for the program to be closed, in Hangul, with the system's Retry and
# Cancel; Cancel ends the installer with exit code 2, nothing changed.
wine "$setup" >"$work/box-setup.log" 2>&1 </dev/null &
box_setup_pid=$!
box_setup_wid=$(find_window '전화번호부 설치 *' 30)
xdotool windowfocus --sync "$box_setup_wid" >/dev/null 2>&1 || true
xdotool key --clearmodifiers Return
running=$(box_over "$box_setup_wid" 20) || fail "installing over the running program asked nothing"
sleep 0.3
import -window "$running" "$work/running-box.png"
expect_texts "$find_text" "$work/running-box.png" "$(text_line dark NanumGothic 11 400 '전화번호부가 실행 중입니다.')" \
    "$(text_line dark NanumGothic 11 400 '프로그램을 닫은 다음 다시 시도하십시오.')" \
    "$(text_line dark Tahoma 11 400 Retry)" "$(text_line dark Tahoma 11 400 Cancel)"
xdotool windowfocus --sync "$running" >/dev/null 2>&1 || true
xdotool key --clearmodifiers Escape
# shellcheck disable=SC2317 # run by wait_until
box_setup_ended() {
    ! kill -0 "$box_setup_pid" 2>/dev/null
}
wait_until 15 box_setup_ended || fail "Cancel in the running-copy box did not end the installer"
status=0
wait "$box_setup_pid" || status=$?
[[ $status -eq 2 ]] || fail "the installer cancelled at the running-copy box exited with $status, not 2"
snapshot | diff -u "$work/running.txt" - >&2 || fail "the installer cancelled at the running-copy box changed the installation"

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

# Over the installation for all users, one for the user alone is refused, changing nothing.
everything >"$work/machine-installed.txt"
[[ $(run_silently user-over-machine "$quoted_setup /S /CURRENTUSER") -eq 4 ]] ||
    fail "an installation for the user alone over one for all users was not refused with 4"
everything | diff -u "$work/machine-installed.txt" - >&2 || fail "the refused installation for the user alone changed something"

# Cancel asks first: Escape on the first page brings the question; Return answers yes, and the installer ends
# having changed nothing.
everything >"$work/before-cancel.txt"
start_program "$setup"
setup_wid=$(find_window '전화번호부 설치 *' 30)
xdotool windowfocus --sync "$setup_wid" >/dev/null 2>&1 || true
xdotool key --clearmodifiers Escape
question=$(box_over "$setup_wid" 15) || fail "Escape on the first page asked nothing"
sleep 0.3
import -window "$question" "$work/question.png"
expect_texts "$find_text" "$work/question.png" "$(text_line dark NanumGothic 11 400 '전화번호부 설치를 취소하시겠습니까?')"
xdotool windowfocus --sync "$question" >/dev/null 2>&1 || true
xdotool key --clearmodifiers Return
wait_until 15 app_exited || fail "the installer did not end when its cancel was confirmed"
status=0
wait "$app_pid" || status=$?
app_pid=
[[ $status -eq 1 ]] || fail "the cancelled installer exited with $status, not 1"
wineserver -w
everything | diff -u "$work/before-cancel.txt" - >&2 || fail "a cancelled installer changed something"

# Once more as a person installs: Return on each page; on the last one, whose box to start the program is
# ticked, Return ends the installer and starts the program. The first page, as it shows: its caption, its
# heading, the space the installation takes, this machine's program and the uninstaller (in tenths of a MB,
# rounded, as the page shows it; the 32-bit and 64-bit programs differ) and its buttons, each in the face it
# must be drawn in.
start_program "$setup"
setup_wid=$(find_window '전화번호부 설치 *' 30)
xdotool windowfocus --sync "$setup_wid" >/dev/null 2>&1 || true
sleep 0.5
import -window "$setup_wid" "$work/first-page.png"
kilobytes=0
for file in "$install_dir/phonebook.exe" "$install_dir/uninstall.exe"; do
    kilobytes=$((kilobytes + ($(stat -c %s "$file") + 1023) / 1024))
done
tenths=$(((kilobytes * 10 + 512) / 1024))
expect_texts "$find_text" "$work/first-page.png" "$(text_line either NanumGothic 11 400 '전화번호부 설치')" \
    "$(text_line dark NanumGothic 12 700 '설치 위치 선택')" \
    "$(text_line dark NanumGothic 12 400 "필요한 디스크 공간: $((tenths / 10)).$((tenths % 10)) MB")" \
    "$(text_line dark NanumGothic 12 400 '취소')"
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
everything | diff -u "$work/before.txt" - >&2 || fail "the uninstall left the prefix changed (diff above)"
echo "OK: for the user alone: install, running copy's rule, uninstall, Program Files and HKLM untouched; a shortcut that could not be made (a folder in its place, the POSIX locale): exit code 3, nothing left; silent install, shortcut and uninstall entry; for the user alone over it: refused; upgrade and uninstall refused (non-zero, nothing changed) while the program ran; after it closed, silent upgrade; an install page by page, whose last page started the program; silent uninstall, which left nothing"
