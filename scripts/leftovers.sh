# shellcheck shell=bash
# What a run leaves behind; sourced, not run. The running script must be a child subreaper
# (scripts/subreaper.py), so that every process it started and left running is among its descendants.
#   leftovers_begin        makes a private temporary folder for the run (TMPDIR, exported) and notes what the
#                          shared one (the caller's TMPDIR, else /tmp) holds
#   leftovers_check        names on stderr every process still running below this shell (then ends it) and
#                          every entry left in the private folder (then removes it), and returns 1 if there
#                          was any; it notes this user's new entries in the shared folder too, but they fail
#                          nothing, since on a shared machine they may be anyone's (scripts/test-machines.sh
#                          checks that folder where nothing else runs)

leftovers_tmp=
leftovers_shared=
leftovers_before=

# The shared folder's entries owned by this user, one a line, sorted; another run's private folder is its
# own to check.
_leftovers_shared_entries() {
    # Others' entries come and go while find reads the folder: one gone before find looks at it is no error.
    { find "$leftovers_shared" -mindepth 1 -maxdepth 1 -user "$(id -u)" ! -name 'phonebook-test.*' -printf '%f\n' \
        2>/dev/null || true; } | sort
}

leftovers_begin() {
    leftovers_shared=${TMPDIR:-/tmp}
    leftovers_before=$(_leftovers_shared_entries)
    leftovers_tmp=$(mktemp -d "$leftovers_shared/phonebook-test.XXXXXX")
    export TMPDIR=$leftovers_tmp
}

# The processes below this shell, "PID COMMAND" a line, but for the ps that lists them and zombies.
_leftovers_processes() {
    local table
    # exec: the listing's own subshell would be listed too.
    table=$(exec ps -e -o pid=,ppid=,stat=,args=)
    awk -v top="$$" -v self="$BASHPID" '
        { pid[NR] = $1; parent[NR] = $2; state[NR] = $3; $1 = $2 = $3 = ""; line[NR] = substr($0, 4) }
        END {
            below[top] = 1
            do {
                grown = 0
                for (i = 1; i <= NR; i++)
                    if (below[parent[i]] && !below[pid[i]]) { below[pid[i]] = 1; grown = 1 }
            } while (grown)
            for (i = 1; i <= NR; i++)
                if (pid[i] != top && pid[i] != self && below[pid[i]] && state[i] !~ /^Z/ &&
                    line[i] !~ /^ps -e -o pid=,ppid=,stat=,args=/)
                    print pid[i], line[i]
        }' <<<"$table"
}

leftovers_check() {
    local found=0 processes pid entries
    processes=$(_leftovers_processes)
    if [[ -n $processes ]]; then
        found=1
        echo "leftovers: processes still running:" >&2
        sed 's/^/  /' <<<"$processes" >&2
        # Some ignore SIGTERM (speech-dispatcher does).
        while read -r pid _; do
            kill "$pid" 2>/dev/null || true
        done <<<"$processes"
        sleep 2
        while read -r pid _; do
            kill -KILL "$pid" 2>/dev/null || true
        done <<<"$processes"
    fi
    if [[ -n $leftovers_tmp ]]; then
        entries=$(find "$leftovers_tmp" -mindepth 1 -maxdepth 1 -printf '%f\n' | sort)
        if [[ -n $entries ]]; then
            found=1
            echo "leftovers: left in the run's temporary folder $leftovers_tmp:" >&2
            sed 's/^/  /' <<<"$entries" >&2
        fi
        rm -rf "$leftovers_tmp"
        leftovers_tmp=
    fi
    entries=$(comm -13 <(echo "$leftovers_before") <(_leftovers_shared_entries) | sed '/^$/d')
    if [[ -n $entries ]]; then
        echo "leftovers: note: new in $leftovers_shared since the run began (this run's or another program's):" >&2
        sed 's/^/  /' <<<"$entries" >&2
    fi
    return "$found"
}
