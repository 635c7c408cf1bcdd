#!/usr/bin/env bash
# The include check itself, on a fixture whose every include is known to keep or break the rule: it must
# report exactly the ones that break it, and fail.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

mkdir -p "$work/build/.cmake/api/v1/query"
touch "$work/build/.cmake/api/v1/query/codemodel-v2"
cmake -S "$here/fixture" -B "$work/build" -G Ninja "--graphviz=$work/targets.dot" >"$work/configure.log" 2>&1 ||
    {
        cat "$work/configure.log" >&2
        exit 1
    }

status=0
python3 "$root/scripts/include-layers.py" "$work/build" "$work/targets.dot" "$here/fixture" >"$work/found" || status=$?
cat >"$work/expected" <<'TXT'
low/Low.cpp:2: includes "mid/Mid.h" of mid, which low does not link
low/Low.cpp:3: includes "side/Side.h" of side, which low does not link
mid/Mid.cpp:1: includes "base/Base.h" of base, which mid does not link
mid/Unused.h:4: includes "top/Top.h" of top, which mid does not link
tool/ToolHelper.h:3: includes "aside/Aside.h" of aside, which tool does not link
top/Top.cpp:1: includes "../tool/ToolHelper.h" of a program or test, which top does not link
top/Top.cpp:2: includes "mid/Helper.h" of helper, which top does not link
TXT
if ! diff -u "$work/expected" "$work/found"; then
    echo "FAIL: the include check reports other includes than the fixture breaks the rule with" >&2
    exit 1
fi
if [[ $status -ne 1 ]]; then
    echo "FAIL: the include check exits with $status where it found what breaks the rule" >&2
    exit 1
fi
echo "include check: reports exactly the fixture's broken includes"
