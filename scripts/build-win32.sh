#!/usr/bin/env bash
# Builds the 32-bit Windows executable and its tests with MinGW-w64 into build-win32/ (or the directory given):
# build-win32/app/phonebook.exe, one static, stripped, large-address-aware PE32 GUI executable that needs no
# DLL beyond the system's, and its installer build-win32/phonebook-1.0.0.0-setup.exe (NSIS: silent with /S,
# packaging/win32/phonebook.nsi). With --64 the same sources build for 64-bit Windows into build-win64/ (PE32+).
# Usage: scripts/build-win32.sh [--64] [build-dir] [extra cmake args...]
#   Needs g++-mingw-w64-i686 (g++-mingw-w64-x86-64 for --64), imagemagick, nsis, googletest and
#   nlohmann-json3-dev (scripts/test-win32.sh installs them). PHONEBOOK_JOBS sets the parallelism (default:
#   the number of processors).
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

toolchain=mingw-i686
build_dir=build-win32
if [[ ${1:-} == --64 ]]; then
    toolchain=mingw-x86_64
    build_dir=build-win64
    shift
fi
if [[ $# -gt 0 && $1 != -* ]]; then
    build_dir=$1
    shift
fi

cmake -S "$root" -B "$build_dir" -G Ninja --toolchain "$root/cmake/$toolchain.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DPHONEBOOK_BACKEND=win32 -DPHONEBOOK_BENCH=OFF "$@"
cmake --build "$build_dir" --parallel "${PHONEBOOK_JOBS:-$(nproc)}"
