#!/usr/bin/env bash
# The mutation run on a project of one function: a mutant the fixture's test notices is reported killed, one
# it cannot notice survives, and the one its equivalent.txt lists is reported apart as equivalent, with the
# reason; a mutant that does not compile is not counted. A test that fails on the unmutated code too, or whose
# set-up failed, kills nothing, and nor does one that fails on the mutant only once: the mutant is an error,
# counted apart. A sample holds every file.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$here/fixture" "$work/project"
fail() {
    echo "mutation_run_test: $*" >&2
    echo "--- report:" >&2
    cat "$work/out/report.txt" >&2 || true
    exit 1
}

"$root/scripts/mutation-test.sh" --root "$work/project" --list Clamp.cpp >"$work/sites.txt" 2>/dev/null
[[ $(wc -l <"$work/sites.txt") -eq 6 ]] || fail "expected 6 sites, listed: $(cat "$work/sites.txt")"

# A sample is stratified: every file gets mutants in proportion to its sites (6 and 4), and at least one; a
# folder's floor wins over its share.
drawn() {
    "$root/scripts/mutation-test.sh" --root "$work/project" --list "$@" Clamp.cpp sub/Sign.cpp 2>/dev/null |
        awk '{print $2}' | cut -d: -f1 | sort | uniq -c | awk '{print $2 "=" $1}' | tr '\n' ' '
}
[[ $(drawn --sample 3 --seed 7) == "Clamp.cpp=2 sub/Sign.cpp=1 " ]] || fail "sample of 3: $(drawn --sample 3 --seed 7)"
[[ $(drawn --sample 2 --seed 7 --at-least sub=3) == "Clamp.cpp=1 sub/Sign.cpp=3 " ]] ||
    fail "sample with a floor: $(drawn --sample 2 --seed 7 --at-least sub=3)"
[[ $(drawn --sample 3 --seed 7) == $(drawn --sample 3 --seed 7) ]] || fail "the same seed draws another sample"

run() {
    "$root/scripts/mutation-test.sh" --root "$work/project" --out "$work/out" --equivalents "$work/project/equivalent.txt" \
        "$@" Clamp.cpp >"$work/stdout" 2>"$work/log" || fail "the run failed: $(cat "$work/log")"
}
run --suite ClampTest --jobs 2
report=$work/out/report.txt

# The mutants under each heading, one "line: original -> mutated" each.
section() {
    sed -n "/^== $1 /,/^== /p" "$report" | grep -E '^Clamp\.cpp:' | sed -E 's/  +/ /g'
}
[[ $(section killed) == *"Clamp.cpp:8: if (value < low) -> if (value >= low)"* ]] || fail "the negated check is not killed"
[[ $(section killed) == *"Clamp.cpp:10: if (value > high) -> if (value <= high)"* ]] || fail "the negated check is not killed"
[[ $(section survived) == "Clamp.cpp:10: if (value > high) -> if (value >= high)" ]] || fail "the unlisted boundary does not survive"
[[ $(section equivalent) == "Clamp.cpp:8: if (value < low) -> if (value <= low)" ]] || fail "the listed mutant is not equivalent"
grep -q "why: at value == low both paths return low" "$report" || fail "the reason is missing"
[[ $(section "did not build") == *"Clamp.cpp:4: static_assert(sizeof(int) >= 4); -> static_assert(sizeof(int) > 4);"* ]] ||
    fail "the mutant that does not build is not set apart"
# files, sites, drawn, killed, survived, equivalent, error, unbuilt, score (equivalents count as not killed)
grep -Eq '^all +1/1 +6 +6 +2 +1 +1 +0 +2 +50\.0%$' "$report" || fail "wrong counts"
[[ $(tail -n 1 "$work/stdout") == "2 killed of 4 scored, 50.0%; 0 errors" ]] || fail "last line: $(tail -n 1 "$work/stdout")"

# A test that now fails whatever the code: the mutants it alone fails are errors, those the other test kills
# stay killed; a third of the mutants that ran are errors, which the last line says.
MUTATION_FIXTURE_STATE=$work/plain MUTATION_FIXTURE_FAULT=plain run --suite . --jobs 1
[[ $(section killed) == *"Clamp.cpp:8: if (value < low) -> if (value >= low)"* ]] || fail "the kill is lost"
[[ $(section error) == "Clamp.cpp:10: if (value > high) -> if (value >= high)" ]] || fail "no error"
grep -q "MachineTest fails on the unmutated code too" "$report" || fail "the error's reason is missing"
grep -Eq '^all +1/1 +6 +6 +2 +0 +1 +1 +2 +66\.7%$' "$report" || fail "wrong counts with an error"
[[ $(tail -n 1 "$work/stdout") == *"MORE THAN 2 % ERRORS (33.3 % of 3)"* ]] || fail "last line: $(tail -n 1 "$work/stdout")"
# Run again after the machine is mended, the error is decided (it survives) and the kills and the mutants that
# did not build are carried over with what killed them, not run again.
cp "$report" "$work/with-error.txt"
run --suite . --jobs 1 --survivors-of "$work/with-error.txt"
[[ $(section survived) == "Clamp.cpp:10: if (value > high) -> if (value >= high)" ]] || fail "the error is not run again"
grep -Eq '^all +1/1 +6 +6 +2 +1 +1 +0 +2 +50\.0%$' "$report" || fail "wrong counts after running the error again"
grep -q "(4 of its outcomes carried over, 0 whose line is gone)" "$report" || fail "the carried outcomes are not named"
grep -q "by: ClampTest (Failed)" "$report" || fail "a carried kill lost what killed it"
[[ $(grep -c "^\[" "$work/log") -eq 1 ]] || fail "not the error alone run again: $(cat "$work/log")"
# Going on with a run that stopped before one of its kills: what it reached is carried over, its survivor is
# run again, and the mutant it did not reach is run.
awk '/^== killed/ { print; first = 1; next }
     first && /^[^ ]/ { first = 0; dropping = 1; next }
     dropping && /^ / { next }
     { dropping = 0; print }' "$report" >"$work/unfinished.txt"
[[ $(grep -c "^Clamp.cpp" "$work/unfinished.txt") -eq 5 ]] || fail "the fixture's unfinished report: $(cat "$work/unfinished.txt")"
run --suite . --jobs 1 --resume "$work/unfinished.txt"
[[ $(grep -c "^\[" "$work/log") -eq 2 ]] || fail "not the survivor and the unreached mutant run: $(cat "$work/log")"
grep -Eq '^all +1/1 +6 +6 +2 +1 +1 +0 +2 +50\.0%$' "$report" || fail "wrong counts after going on"
grep -q "(3 of its outcomes carried over, 0 whose line is gone)" "$report" || fail "the carried outcomes are not named"
# A failed set-up is an error even where the test would pass on the unmutated code.
MUTATION_FIXTURE_STATE=$work/setup MUTATION_FIXTURE_FAULT=setup run --suite . --jobs 1
[[ $(section error) == "Clamp.cpp:10: if (value > high) -> if (value >= high)" ]] || fail "no set-up error"
grep -q "MachineTest: the set-up failed" "$report" || fail "the set-up failure is not named"
# A test that fails once on a mutant, then passes on the unmutated code and on the mutant again, was a flake:
# it kills nothing, and the suite runs on the mutant once more. (Run 1 is the baseline; the first mutant's
# suite is runs 2 to 4, its second try from run 5.)
MUTATION_FIXTURE_STATE=$work/flaky MUTATION_FIXTURE_FAULT=flaky MUTATION_FIXTURE_RUNS=2 run --suite MachineTest --jobs 1
[[ -z $(section killed) && -z $(section error) ]] || fail "a flake decided: $(section killed) $(section error)"
[[ $(section survived | wc -l) -eq 3 ]] || fail "the second try did not decide: $(section survived)"
# A flake on both tries leaves the mutant an error.
MUTATION_FIXTURE_STATE=$work/flaky2 MUTATION_FIXTURE_FAULT=flaky MUTATION_FIXTURE_RUNS="2 5" run --suite MachineTest --jobs 1
[[ -z $(section killed) ]] || fail "a flake killed: $(section killed)"
[[ $(section error | wc -l) -eq 1 ]] || fail "not one error: $(section error)"
grep -q "MachineTest failed on the mutant once, then passed on it: a flake" "$report" || fail "the flake is not named"
# A test that fails on the unmutated code from the start is left out, and the report says so.
MUTATION_FIXTURE_STATE=$work/always MUTATION_FIXTURE_FAULT=always run --suite . --jobs 1
[[ $(section survived) == "Clamp.cpp:10: if (value > high) -> if (value >= high)" ]] || fail "the survivor is lost"
grep -q "failing on the unmutated code, left out: MachineTest (qt)" "$report" || fail "the left-out test is not named"
# Run again after dead code went, the earlier draw is found again by its text, and the mutants of the lines
# that went are named, not scored.
cp "$report" "$work/before-edit.txt"
sed -i 's|^static_assert(sizeof(int) >= 4);$|// (the check went)|' "$work/project/Clamp.cpp"
run --suite ClampTest --jobs 1 --survivors-of "$work/before-edit.txt"
[[ $(grep -c "^GONE FROM THE CODE, NOT SCORED: Clamp.cpp:4: static_assert" "$report") -eq 2 ]] || fail "the gone mutants are not named"
grep -Eq '^all +1/1 +4 +4 +2 +1 +1 +0 +0 +50\.0%$' "$report" || fail "wrong counts after the edit"
echo "mutation_run_test: killed, survived, equivalent, error and the sample as expected"
