#!/usr/bin/env bash
# Builds and runs every test twice: a normal Release build in build/, then an ASan+UBSan+LSan build in
# build-asan/. Tests that drive the real executable get a private Xvfb (DISPLAY is exported for ctest);
# in-process GUI tests choose the offscreen platform themselves. Exits non-zero if anything fails.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

jobs=${PHONEBOOK_JOBS:-$(nproc)}
# Everything every test needs is installed below, so a test that finds a prerequisite missing fails rather
# than skips.
export CI=${CI:-true}

fail() {
    echo "test: $*" >&2
    exit 1
}
# shellcheck source=tests/e2e/x_session.sh
source "$root/tests/e2e/x_session.sh"
trap xsession_stop EXIT

# Runs a stage (its name, then the command) and says how long it took.
timed() {
    local name=$1 start=$SECONDS status=0
    shift
    "$@" || status=$?
    echo "test: $name took $((SECONDS - start)) s" >&2
    return $status
}

# Runs ctest on build dir $1; the remaining arguments are environment assignments for it.
run_ctest() {
    local dir=$1
    shift
    echo "test: running the tests in $dir" >&2
    env "$@" ctest --test-dir "$dir" --output-on-failure --no-tests=error -j"$jobs"
}

scripts/install-deps.sh
# A private runtime directory only where the caller has none.
xsession_start --keep-runtime-dir

failed=()
timed build scripts/build.sh build
timed "tests in build" run_ctest build || failed+=(build)

# The .deb: built, installed with apt, the installed program run once, removed.
timed package scripts/package-test.sh build || failed+=(package)

# Debug info keeps sanitizer reports readable; benchmarks are pointless under instrumentation.
timed build-asan scripts/build.sh build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPHONEBOOK_SANITIZE=ON -DPHONEBOOK_BENCH=OFF
timed "tests in build-asan" run_ctest build-asan \
    ASAN_OPTIONS=detect_leaks=1:halt_on_error=1 \
    UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 ||
    failed+=(build-asan)

# The in-process window tests once more under ThreadSanitizer. The program
# starts no threads; Qt does, and what Qt does between them is suppressed in
# tests/tsan.supp (Qt itself is not instrumented). The floods are left out:
# ten thousand presses a case take too long under it.
timed build-tsan scripts/build.sh build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPHONEBOOK_SANITIZE_THREADS=ON -DPHONEBOOK_BENCH=OFF
echo "test: running the window tests in build-tsan" >&2
timed "tests in build-tsan" env TSAN_OPTIONS="halt_on_error=1 suppressions=$root/tests/tsan.supp" \
    ctest --test-dir build-tsan --output-on-failure --no-tests=error -j"$jobs" \
    -R '^(WindowTest|StartUpTest|LargeTreeTest|AccessibilityTest|HighDensityTest_.*|AllocationFailureTest|AbuseTest)$' ||
    failed+=(build-tsan)

# The layout reader and loader against a minute of arbitrary input.
timed fuzz scripts/fuzz.sh "${PHONEBOOK_FUZZ_SECONDS:-60}" || failed+=(fuzz)

# The Windows build (build-win32/): its unit tests, resources and window under Wine, with its own Xvfb and a
# fresh Wine prefix.
timed win32 scripts/test-win32.sh || failed+=(win32)

if [[ ${#failed[@]} -gt 0 ]]; then
    echo "test: FAILED in ${failed[*]}" >&2
    exit 1
fi
echo "test: all tests passed (build, package, build-asan, build-tsan, fuzz, win32)"
