#!/usr/bin/env bash
# Builds and runs every test: a Release build in build/ (and the .deb made from it), an ASan+UBSan+LSan
# build in build-asan/, the window tests under ThreadSanitizer in build-tsan/; beside those, the Windows
# builds under Wine (build-win32/, build-win64/) and a minute of fuzzing (build-fuzz/). Tests that drive the
# real executable get a private Xvfb (DISPLAY is exported for ctest); in-process GUI tests choose the
# offscreen platform themselves. Each stage says how long it took. Exits non-zero if anything fails, and
# also if a process it started is still running at the end or a file is left in its temporary folder (both
# named). Runs with the locale C.UTF-8 whatever the caller's, and with none of a desktop session's displays.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

# The same run whatever the caller's environment: a UTF-8 locale (Wine cannot name the installer's Korean
# shortcut without one), no byte-code written into the checkout, none of a desktop session's displays or
# buses.
export LANG=C.UTF-8 LC_ALL=C.UTF-8 PYTHONDONTWRITEBYTECODE=1
unset LANGUAGE DISPLAY WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS XDG_RUNTIME_DIR \
    SPEECHD_ADDRESS WINEPREFIX WINEARCH

# Every process a stage starts and leaves running comes back to this script, which then names it at the end
# (scripts/leftovers.sh); python3, which makes it the subreaper, is installed first.
if [[ -z ${PHONEBOOK_TEST_SUBREAPER:-} ]]; then
    scripts/install-deps.sh
    PHONEBOOK_TEST_SUBREAPER=1 exec /usr/bin/python3 "$root/scripts/subreaper.py" "$root/scripts/test.sh" "$@"
fi
unset PHONEBOOK_TEST_SUBREAPER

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
# shellcheck source=scripts/leftovers.sh
source "$root/scripts/leftovers.sh"
leftovers_begin
side_pid=
finish() {
    local status=$?
    # The side stages end first, then the session; whatever is still there was left behind.
    [[ -z $side_pid ]] || wait "$side_pid" || true
    xsession_stop
    # The X servers' socket folder, which they make when a machine has none; left empty, nothing needs it.
    rmdir /tmp/.X11-unix 2>/dev/null || true
    if ! leftovers_check; then
        echo "test: FAILED: the run left the above behind" >&2
        status=1
    fi
    exit "$status"
}
trap finish EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# A test that sets no timeout of its own gets this one: a hang fails the run instead of stalling it.
test_timeout=300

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
    env "$@" ctest --test-dir "$dir" --output-on-failure --no-tests=error -j"$jobs" --timeout "$test_timeout"
}

# An X server and runtime directory of the run's own.
xsession_start --

failed=()
timed build scripts/build.sh build
timed "tests in build" run_ctest build || failed+=(build)

# The .deb: built, installed with apt, the installed program run once, removed.
timed package scripts/package-test.sh build || failed+=(package)

# The Windows build and the fuzzer need nothing of the stages here: they run beside the sanitizer stages, in
# build directories of their own (the Windows tests with their own Xvfb and Wine prefix), so that a wait
# under Wine or the fuzzer's one busy core leave the rest of the machine to the builds. Started after the
# package stage, whose apt-get would contend with test-win32.sh's for the package lock on a fresh machine.
side_log=$(mktemp --tmpdir phonebook-test-side.XXXXXX.log)
side_failed=$(mktemp --tmpdir phonebook-test-side.XXXXXX.failed)
side_stages() {
    # The Windows builds (build-win32/, build-win64/): their unit tests, resources and window under Wine.
    timed win32 scripts/test-win32.sh || echo win32 >>"$side_failed"
    # The program's window built from a minute of arbitrary layouts.
    timed fuzz scripts/fuzz.sh "${PHONEBOOK_FUZZ_SECONDS:-60}" || echo fuzz >>"$side_failed"
}
echo "test: running win32 and fuzz beside the rest (output in $side_log until they end)" >&2
side_stages >"$side_log" 2>&1 &
side_pid=$!

# Debug info keeps sanitizer reports readable; benchmarks are pointless under instrumentation.
timed build-asan scripts/build.sh build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPHONEBOOK_SANITIZE=ON -DPHONEBOOK_BENCH=OFF
timed "tests in build-asan" run_ctest build-asan \
    ASAN_OPTIONS=detect_leaks=1:halt_on_error=1 \
    UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 ||
    failed+=(build-asan)

# The in-process window tests once more under ThreadSanitizer, and only they are built there. The program
# starts no threads; Qt does, and what Qt does between them is suppressed in tests/tsan.supp (Qt itself is
# not instrumented). The floods are left out: ten thousand presses a case take too long under it.
tsan_tests=(WindowTest StartUpTest LargeTreeTest AccessibilityTest HighDensityTest AllocationFailureTest AbuseTest)
PHONEBOOK_TARGETS="${tsan_tests[*]}" timed build-tsan scripts/build.sh build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DPHONEBOOK_SANITIZE_THREADS=ON -DPHONEBOOK_BENCH=OFF
echo "test: running the window tests in build-tsan" >&2
timed "tests in build-tsan" env TSAN_OPTIONS="halt_on_error=1 suppressions=$root/tests/tsan.supp" \
    ctest --test-dir build-tsan --output-on-failure --no-tests=error -j"$jobs" --timeout "$test_timeout" \
    -R "^($(IFS='|' && echo "${tsan_tests[*]}"))(_.*)?\$" ||
    failed+=(build-tsan)

echo "test: waiting for win32 and fuzz" >&2
wait "$side_pid" || true
side_pid=
echo "test: ---- win32 and fuzz ----" >&2
cat "$side_log" >&2
echo "test: ---- end of win32 and fuzz ----" >&2
while read -r stage; do
    failed+=("$stage")
done <"$side_failed"
rm -f "$side_log" "$side_failed"

if [[ ${#failed[@]} -gt 0 ]]; then
    echo "test: FAILED in ${failed[*]}" >&2
    exit 1
fi
echo "test: all tests passed (build, package, build-asan, build-tsan, fuzz, win32)"
