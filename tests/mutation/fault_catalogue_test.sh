#!/usr/bin/env bash
# The fault catalogue on a project of one function: a fault its test catches is reported caught, one it
# cannot notice and one that no longer applies fail the run, each named in the summary; the scratch copy is
# put back after each fault.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$here/fixture" "$work/project"
fail() {
    echo "fault_catalogue_test: $*" >&2
    cat "$work/out.txt" "$work/log" >&2 || true
    exit 1
}
mkdir "$work/project/tests" "$work/project/tests/faults"
# Writes the fault $1 that changes line $2 of Clamp.cpp into $3; $4 says what a user would see.
fault() {
    {
        echo "$4"
        echo "--- a/Clamp.cpp"
        echo "+++ b/Clamp.cpp"
        echo "@@ -$2 +$2 @@"
        echo "-$(sed -n "$2p" "$here/fixture/Clamp.cpp")"
        echo "+$3"
    } >"$work/project/tests/faults/$1.patch"
}
fault caught 8 "    if (value > low)" "Values above the low bound come back as the bound."
fault passes 10 "    if (value >= high)" "Nothing: the bound itself is returned either way."
fault stale 8 "    if (value < low - 1)" "Values below the bound."
sed -i 's/^-    if (value < low)$/-    if (value < lo)/' "$work/project/tests/faults/stale.patch"

status=0
"$root/scripts/fault-catalogue.sh" --root "$work/project" --out "$work/out" --suite ClampTest --jobs 2 \
    >"$work/out.txt" 2>"$work/log" || status=$?
[[ $status -eq 1 ]] || fail "the run exited with $status, not 1"
grep -qx "caught      caught: Values above the low bound come back as the bound." "$work/out.txt" ||
    fail "the caught fault is not reported caught"
grep -qx "PASSED      passes: Nothing: the bound itself is returned either way." "$work/out.txt" ||
    fail "the fault that passes is not reported"
grep -q "^NOT APPLIED stale: " "$work/out.txt" || fail "the stale fault is not reported"
grep -q "^fault-catalogue: 1 of 3 faults caught, 2 not; " "$work/out.txt" || fail "wrong summary"
for worker in "$work"/out/worker-*/src; do
    cmp -s "$worker/Clamp.cpp" "$here/fixture/Clamp.cpp" || fail "$worker/Clamp.cpp was not put back"
done
echo "fault_catalogue_test: caught, passed and stale as expected"
