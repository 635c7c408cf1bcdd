#!/usr/bin/env bash
# Mutation testing: flips one comparison or logic operator, swaps a +1 for a -1, drops a negation, swaps true
# and false or deletes one call, rebuilds a scratch copy and runs the tests that cover the file; a mutant the
# tests do not notice survives. The report is build-mutation/report.txt.
# Usage: scripts/mutation-test.sh [--list] [--sample K --seed N] [--jobs N] [files or globs...]
#   (scripts/mutation-test.sh --help for every option). Mutants of platform/win32/ need what
#   scripts/test-win32.sh installs; the mutants listed in tests/mutation/equivalent.txt are reported apart.
set -euo pipefail
exec python3 "$(dirname "${BASH_SOURCE[0]}")/mutation/main.py" "$@"
