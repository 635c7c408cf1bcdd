#!/usr/bin/env bash
# The mutation run on a project of one function: a mutant the fixture's test notices is reported killed, one
# it cannot notice survives, and the one its equivalent.txt lists is reported apart as equivalent, with the
# reason; a mutant that does not compile is not counted.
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

"$root/scripts/mutation-test.sh" --root "$work/project" --out "$work/out" --suite ClampTest --jobs 2 \
    --equivalents "$work/project/equivalent.txt" Clamp.cpp >/dev/null 2>"$work/log" ||
    fail "the run failed: $(cat "$work/log")"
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
grep -Eq '^all +4 +2 +1 +1 +2 +66\.7%$' "$report" || fail "wrong counts"
echo "mutation_run_test: killed, survived and equivalent as expected"
