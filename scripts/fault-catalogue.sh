#!/usr/bin/env bash
# The catalogue of seeded faults (tests/faults/*.patch): applies each alone to a scratch copy
# (build-faults/worker-N/), rebuilds, runs the tests that cover its files (the Wine ones for the Windows
# code and the installer) and fails if any fault passes or no longer applies.
# Usage: scripts/fault-catalogue.sh [--jobs N] [--list] [fault names or globs...]
#   (scripts/fault-catalogue.sh --help for every option). Faults of the Windows side need what
#   scripts/test-win32.sh installs.
set -euo pipefail
exec python3 "$(dirname "${BASH_SOURCE[0]}")/mutation/faults.py" "$@"
