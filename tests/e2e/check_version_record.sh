#!/usr/bin/env bash
# Reads the embedded resources back out of a built executable, the way a file-properties viewer would,
# and checks the version record field by field, the icon's images and that the main form exists.
# Usage: check_version_record.sh <executable>
set -euo pipefail

if [[ $# -ne 1 ]]; then
    echo "usage: $0 <executable>" >&2
    exit 2
fi
exe=$1
if [[ ! -f $exe ]]; then
    echo "FAIL: no such executable: $exe" >&2
    exit 1
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Writes section $1 of the executable to $work/$2; fails with a readable message if it is missing.
# objcopy only warns about a missing section and still exits 0, so the output file is what tells.
dump_section() {
    local section=$1 out=$work/$2
    if ! objcopy --dump-section "$section=$out" "$exe" "$work/scratch" 2>"$work/objcopy.err" || [[ ! -f $out ]]; then
        echo "FAIL: section $section cannot be read from $exe: $(cat "$work/objcopy.err")" >&2
        exit 1
    fi
}

dump_section .rsrc.version.VERSIONINFO version.json
dump_section .rsrc.icon.MAINICON mainicon.ico
dump_section .rsrc.rcdata.TFORM1 tform1.json

if [[ ! -s $work/tform1.json ]]; then
    echo "FAIL: section .rsrc.rcdata.TFORM1 is empty" >&2
    exit 1
fi

# The window's icon: every size the package installs into the hicolor theme, each a PNG.
images=$(python3 "$(dirname "${BASH_SOURCE[0]}")/ico_images.py" "$work/mainicon.ico" | tr '\n' ' ')
if [[ $images != "16:png 24:png 32:png 48:png 64:png 128:png 256:png " ]]; then
    echo "FAIL: section .rsrc.icon.MAINICON holds the images '$images', not 16 to 256 px as PNG" >&2
    exit 1
fi

/usr/bin/python3 - "$work/version.json" <<'PY'
import json
import sys

expected = {
    "FileVersion": "1.0.0.0",
    "ProductVersion": "1.0.0.0",
    "Language": 0x0412,
    "CodePage": 949,
    "StringFileInfo": {
        key: ""
        for key in (
            "CompanyName", "FileDescription", "FileVersion", "InternalName", "LegalCopyright",
            "LegalTrademarks", "OriginalFilename", "ProductName", "ProductVersion", "Comments",
        )
    },
}


def compare(want, got, where, problems):
    if isinstance(want, dict):
        if not isinstance(got, dict):
            problems.append(f"{where}: expected an object, got {got!r}")
            return
        for key, value in want.items():
            if key not in got:
                problems.append(f"{where}.{key}: missing")
            else:
                compare(value, got[key], f"{where}.{key}", problems)
        for key in got.keys() - want.keys():
            problems.append(f"{where}.{key}: unexpected field")
    # bool is an int in Python; a record saying true must not pass for 1.
    elif type(want) is not type(got) or want != got:
        problems.append(f"{where}: expected {want!r}, got {got!r}")


try:
    with open(sys.argv[1], "rb") as f:
        record = json.loads(f.read().decode("utf-8"))
except (UnicodeDecodeError, json.JSONDecodeError) as error:
    sys.exit(f"FAIL: .rsrc.version.VERSIONINFO is not valid UTF-8 JSON: {error}")

problems = []
compare(expected, record, "VERSIONINFO", problems)
if problems:
    sys.exit("FAIL: version record mismatch:\n  " + "\n  ".join(problems))
PY

echo "OK: version record, MAINICON and TFORM1 in $exe"
