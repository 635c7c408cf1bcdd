#!/usr/bin/env bash
# Configures (Ninja, Release unless told otherwise) and builds.
# Usage: scripts/build.sh [build-dir] [extra cmake args...]
#   build-dir defaults to "build"; a relative one is taken from the repository root.
#   Extra arguments go to the configure step and win over the defaults, e.g. -DCMAKE_BUILD_TYPE=Debug.
#   PHONEBOOK_JOBS sets the parallelism (default: the number of processors); PHONEBOOK_TARGETS (names
#   separated by spaces) builds only those targets and what they need.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

build_dir=build
if [[ $# -gt 0 && $1 != -* ]]; then
    build_dir=$1
    shift
fi

cmake -S "$root" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release "$@"
targets=()
read -r -a targets <<<"${PHONEBOOK_TARGETS:-}"
cmake --build "$build_dir" --parallel "${PHONEBOOK_JOBS:-$(nproc)}" ${targets[@]+--target "${targets[@]}"}
