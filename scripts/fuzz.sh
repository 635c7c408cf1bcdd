#!/usr/bin/env bash
# Builds the layout fuzzer with clang, ASan and UBSan in build-fuzz/ and runs it for a while on a copy of the
# seed corpus (what it finds on the way stays in a temporary folder, not in the repository).
# Usage: scripts/fuzz.sh [seconds]   (default 60)
# Exits non-zero on any finding; the input that caused it is kept in build-fuzz/findings/.
# Needs Debian's clang and libclang-rt-14-dev besides the usual build dependencies.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

seconds=${1:-60}
if ! [[ $seconds =~ ^[1-9][0-9]*$ ]]; then
    echo "usage: scripts/fuzz.sh [seconds]" >&2
    exit 2
fi
for tool in clang clang++ cmake ninja; do
    if ! command -v "$tool" >/dev/null; then
        echo "fuzz: $tool is missing (Debian: clang libclang-rt-14-dev cmake ninja-build)" >&2
        exit 1
    fi
done

build=$root/build-fuzz
# Without NDEBUG: a failed assertion is a finding too.
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g" \
    -DPHONEBOOK_FUZZ=ON -DPHONEBOOK_SANITIZE=ON -DPHONEBOOK_TESTS=OFF -DPHONEBOOK_BENCH=OFF
cmake --build "$build" --target LayoutFuzzer --parallel "${PHONEBOOK_JOBS:-$(nproc)}"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -R fuzz/corpus "$work/corpus"
findings=$build/findings
mkdir -p "$findings"

echo "fuzz: running LayoutFuzzer for $seconds s" >&2
status=0
ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:abort_on_error=0 \
    UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
    "$build/fuzz/LayoutFuzzer" "$work/corpus" \
    -max_total_time="$seconds" -max_len=4096 -timeout=5 -rss_limit_mb=2048 -dict=fuzz/layout.dict \
    -artifact_prefix="$findings/" -print_final_stats=1 >"$work/log" 2>&1 || status=$?

executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/log" | tail -n 1)
if [[ $status -ne 0 ]]; then
    # The report is at the end; the progress lines before it say nothing new.
    tail -n 120 "$work/log" >&2
    echo "fuzz: FAILED (exit $status) after ${executions:-an unknown number of} executions; inputs in $findings" >&2
    exit 1
fi
grep -E '^#[0-9]+[[:space:]]+DONE' "$work/log" | tail -n 1 >&2 || true
echo "fuzz: no findings in $seconds s, ${executions:-?} executions"
