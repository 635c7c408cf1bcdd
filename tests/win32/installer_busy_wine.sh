#!/usr/bin/env bash
# The installer against copies of the installed program that are running: one started suspended (it has no
# window yet, only its file is in use) and one showing its window. With either, a silent upgrade and the
# entry's silent uninstall exit with exactly 2 (the script's own failure, not a user's cancel) and change
# nothing; the copy runs on untouched. So too the uninstall while another program holds the file open.
# Usage: installer_busy_wine.sh <phonebook-…-setup.exe> <RunCommandLine.exe> <StartSuspended.exe> <HoldOpen.exe>
#   Needs WINEPREFIX and DISPLAY as scripts/test-win32.sh sets them; works in a copy of that prefix, on an X
#   server of its own (tests/win32/prefix_copy.sh).
set -euo pipefail

if [[ $# -ne 4 ]]; then
    echo "usage: $0 <setup.exe> <RunCommandLine.exe> <StartSuspended.exe> <HoldOpen.exe>" >&2
    exit 2
fi
setup=$1
run_command_line=$2
start_suspended=$3
hold_open=$4
# shellcheck source=tests/win32/wine_support.sh
source "$(dirname "${BASH_SOURCE[0]}")/wine_support.sh"
[[ -f $setup ]] || fail "no such installer: $setup"
# shellcheck source=tests/win32/prefix_copy.sh
source "$(dirname "${BASH_SOURCE[0]}")/prefix_copy.sh"
use_prefix_copy 96 ""

drive=$WINEPREFIX/drive_c
# The files with their sizes and times of change (a refused delete may touch a file's status, which no one
# sees), and the uninstall entry, in the 64-bit view where a 64-bit prefix keeps it.
snapshot() {
    (cd "$drive" && find "Program Files" "ProgramData/Microsoft/Windows/Start Menu" -printf '%p %s %T@\n' | sort)
    wine reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Phonebook' /reg:64 2>/dev/null |
        tr -d '\r' || true
}
run_silently() {
    local status=0
    wine "$run_command_line" "$1" >"$work/run.log" 2>&1 </dev/null || status=$?
    echo "$status"
}

[[ $(run_silently "\"$(winepath -w "$setup")\" /S") -eq 0 ]] || fail "the silent install failed"
wineserver -w
program=$(cd "$drive" && find "Program Files" -path '*/Phonebook/phonebook.exe' | head -1)
[[ -n $program ]] || fail "no phonebook.exe installed"
install_dir=$(winepath -w "$drive/$(dirname "$program")")
quiet="\"$install_dir\\uninstall.exe\" /S _?=$install_dir"

# Each way a copy runs: its name, and how it is started.
copy_pid=
started_suspended() {
    rm -f "$work/stop"
    wine "$start_suspended" "$(winepath -w "$drive/$program")" "$(winepath -w "$work")\\stop" >"$work/copy.log" \
        2>&1 </dev/null &
    copy_pid=$!
    wait_until 30 grep -qs "^started" "$work/copy.log" || fail "the suspended copy did not start: $(cat "$work/copy.log")"
}
showing_its_window() {
    wine "$drive/$program" >"$work/copy.log" 2>&1 </dev/null &
    copy_pid=$!
    app_pid=$copy_pid
    find_window Form1 30 >/dev/null
}
# Not running, but its file held open by another program so that it cannot be deleted: the uninstall must
# stop before it removes anything else.
held_open() {
    rm -f "$work/stop"
    wine "$hold_open" "$(winepath -w "$drive/$program")" "$(winepath -w "$work")\\stop" >"$work/copy.log" 2>&1 \
        </dev/null &
    copy_pid=$!
    wait_until 30 grep -qs "^holding" "$work/copy.log" || fail "the file was not held open: $(cat "$work/copy.log")"
}
for copy in started_suspended showing_its_window held_open; do
    "$copy"
    snapshot >"$work/before.txt"
    runs=(upgrade uninstall)
    if [[ $copy == held_open ]]; then
        runs=(uninstall)
    fi
    for run in "${runs[@]}"; do
        if [[ $run == upgrade ]]; then
            line="\"$(winepath -w "$setup")\" /S"
        else
            line=$quiet
        fi
        status=$(run_silently "$line")
        [[ $status -eq 2 ]] || fail "$copy: a silent $run exited with $status, not 2"
        snapshot | diff -u "$work/before.txt" - >&2 || fail "$copy: a silent $run changed the installation"
        kill -0 "$copy_pid" 2>/dev/null || fail "$copy: the copy ended during the refused $run"
    done
    echo "OK: $copy: silent runs (${runs[*]}) exit with 2 and change nothing"
    touch "$work/stop"
    if [[ $copy == showing_its_window ]]; then
        xdotool key --clearmodifiers alt+F4
        expect_exit_zero "alt+F4"
    fi
    wait "$copy_pid" 2>/dev/null || true
    wineserver -w
done
