#!/usr/bin/env bash
# Reads the resources back out of a built Windows executable, the way a file-properties viewer would: the
# main form's layout (RCDATA TFORM1, byte for byte the layout description), the icon (group MAINICON with
# 16, 20, 24, 32, 40, 48 and 64 px images as bitmaps and 256 px as PNG, the largest the program's picture) and
# the version record, field by field against the version description.
# Usage: check_resources.sh <phonebook.exe> <phonebook-source-dir>
set -euo pipefail

if [[ $# -ne 2 ]]; then
    echo "usage: $0 <phonebook.exe> <phonebook-source-dir>" >&2
    exit 2
fi
exe=$1
sources=$2

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

[[ -f $exe ]] || fail "no such executable: $exe"
for tool in wrestool icotool compare python3; do
    command -v "$tool" >/dev/null || fail "$tool is not installed (see scripts/test-win32.sh)"
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Writes resource type $1, name $2 to $work/$3; --raw for the bytes as stored.
extract() {
    wrestool -x "${@:4}" --type="$1" --name="$2" "$exe" >"$work/$3" 2>"$work/wrestool.err" || true
    [[ -s $work/$3 ]] || fail "resource type $1 name $2 is not in $exe $(cat "$work/wrestool.err")"
}

# The layout.
extract 10 TFORM1 tform1.json --raw
cmp -s "$work/tform1.json" "$sources/phonebook.layout.json" ||
    fail "RCDATA TFORM1 differs from $sources/phonebook.layout.json"

# The icon: wrestool puts the group and its images back together as an .ico file.
extract 14 MAINICON mainicon.ico
sizes=$(icotool -l "$work/mainicon.ico" | sed -n 's/.*--width=\([0-9]*\) --height=\([0-9]*\).*/\1x\2/p' |
    sort -n | tr '\n' ' ')
[[ $sizes == "16x16 20x20 24x24 32x32 40x40 48x48 64x64 256x256 " ]] ||
    fail "MAINICON holds the images '$sizes', expected 16, 20, 24, 32, 40, 48, 64, 256"
# How each image is stored: PNG from 256 px (read since Vista, a fraction of the size), bitmaps below.
storage=$(python3 "$(dirname "${BASH_SOURCE[0]}")/../e2e/ico_images.py" "$work/mainicon.ico" | tr '\n' ' ')
[[ $storage == "16:bmp 20:bmp 24:bmp 32:bmp 40:bmp 48:bmp 64:bmp 256:png " ]] ||
    fail "MAINICON's images are not stored as bitmaps below 256 px and PNG at 256: $storage"
icotool -x -w 256 -o "$work/mainicon-256.png" "$work/mainicon.ico"
difference=$(compare -metric AE "$work/mainicon-256.png" "$sources/mainicon.png" null: 2>&1) || true
[[ $difference == 0 ]] || fail "MAINICON's 256 px image is not the program's picture ($difference pixels differ)"

# The version record.
extract 16 1 version.bin --raw
python3 - "$work/version.bin" "$sources/version.json" <<'PY'
import json
import struct
import sys

data = open(sys.argv[1], "rb").read()
expected = json.load(open(sys.argv[2], encoding="utf-8"))
problems = []


def node(offset):
    """One VS_VERSIONINFO-style node: (key, value bytes, value type, children offsets, end)."""
    length, value_length, value_type = struct.unpack_from("<HHH", data, offset)
    end = offset + length
    key_start = offset + 6
    key_end = key_start
    while data[key_end:key_end + 2] != b"\0\0":
        key_end += 2
    key = data[key_start:key_end].decode("utf-16-le")
    value_start = (key_end + 2 + 3) & ~3
    # Text values count UTF-16 units, binary ones bytes.
    size = value_length * 2 if value_type == 1 else value_length
    value = data[value_start:value_start + size]
    children = []
    child = (value_start + size + 3) & ~3
    while child < end:
        children.append(child)
        child_length = struct.unpack_from("<H", data, child)[0]
        if child_length == 0:
            break
        child = (child + child_length + 3) & ~3
    return key, value, value_type, children, end


key, fixed, _, children, _ = node(0)
if key != "VS_VERSION_INFO":
    sys.exit(f"FAIL: the version record starts with '{key}', not VS_VERSION_INFO")
signature, _, file_ms, file_ls, product_ms, product_ls = struct.unpack_from("<IIIIII", fixed, 0)
if signature != 0xFEEF04BD:
    problems.append(f"fixed file info signature {signature:#x}")


def version(ms, ls):
    return f"{ms >> 16}.{ms & 0xFFFF}.{ls >> 16}.{ls & 0xFFFF}"


for name, ms, ls in (("FileVersion", file_ms, file_ls), ("ProductVersion", product_ms, product_ls)):
    if version(ms, ls) != expected[name]:
        problems.append(f"{name} is {version(ms, ls)}, expected {expected[name]}")

block = f"{expected['Language']:04X}{expected['CodePage']:04X}"
strings = None
translation = None
for child in children:
    child_key, _, _, grandchildren, _ = node(child)
    if child_key == "StringFileInfo":
        for table in grandchildren:
            table_key, _, _, entries, _ = node(table)
            if table_key.upper() == block:
                strings = {}
                for entry in entries:
                    entry_key, value, _, _, _ = node(entry)
                    strings[entry_key] = value.decode("utf-16-le").rstrip("\0")
            else:
                problems.append(f"string table {table_key}, expected only {block}")
    elif child_key == "VarFileInfo":
        for var in grandchildren:
            var_key, value, _, _, _ = node(var)
            if var_key == "Translation":
                translation = struct.unpack_from("<HH", value, 0)

if strings is None:
    problems.append(f"no string table {block}")
elif strings != expected["StringFileInfo"]:
    problems.append(f"strings {strings}, expected {expected['StringFileInfo']}")
if translation != (expected["Language"], expected["CodePage"]):
    problems.append(f"Translation {translation}, expected {(expected['Language'], expected['CodePage'])}")
if problems:
    sys.exit("FAIL: the version record is wrong:\n  " + "\n  ".join(problems))
PY

echo "OK: TFORM1, MAINICON (16 to 64 px as bitmaps, 256 px as PNG) and the version record are in $exe"
