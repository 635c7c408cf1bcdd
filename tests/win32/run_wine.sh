#!/usr/bin/env bash
# Runs a Windows console program under Wine and passes on its output and exit code.
# Usage: run_wine.sh <program.exe> [arguments...]
# The first program in a prefix starts Wine's own services, which live on and keep whatever output they were
# given open: handed ctest's pipe, they would keep ctest waiting for the end of the output forever. So the
# program writes to a file, shown once it ended.
set -euo pipefail

if [[ $# -lt 1 ]]; then
    echo "usage: $0 <program.exe> [arguments...]" >&2
    exit 2
fi
export WINEDEBUG=${WINEDEBUG:--all}
log=$(mktemp)
trap 'rm -f "$log"' EXIT
status=0
wine "$@" >"$log" 2>&1 </dev/null || status=$?
cat "$log"
exit "$status"
