#!/usr/bin/env python3
"""Reads the test prefix's font settings back from Wine's registry, as Wine's own programs read them, and
fails unless Hangul has a face wherever Wine and the installer draw the system's text: each face they ask
for linked to NanumGothic, 굴림 standing in for NanumGothic, the caption drawn in 굴림 (regular), and NanumGothic
itself registered. In a 64-bit prefix both registry views are read: the installer is a 32-bit program.
Needs WINEPREFIX as scripts/test-win32.sh sets it."""
import os
import subprocess
import sys
import tempfile

NT = r"HKEY_LOCAL_MACHINE\Software\Microsoft\Windows NT\CurrentVersion"
LINK = "NanumGothic.ttf,NanumGothic"
# (key, value name, what it must hold)
EXPECTED = [
    (NT + r"\FontLink\SystemLink", "Tahoma", [LINK]),
    (NT + r"\FontLink\SystemLink", "MS Shell Dlg", [LINK]),
    (NT + r"\FontLink\SystemLink", "MS Shell Dlg 2", [LINK]),
    (NT + r"\FontLink\SystemLink", "굴림", [LINK]),
    (NT + r"\FontLink\SystemLink", "Gulim", [LINK]),
    (NT + r"\FontSubstitutes", "굴림", "NanumGothic"),
    (NT + r"\FontSubstitutes", "Gulim", "NanumGothic"),
    (NT + r"\Fonts", "NanumGothic (TrueType)", r"Z:\usr\share\fonts\truetype\nanum\NanumGothic.ttf"),
]
CAPTION = (r"HKEY_CURRENT_USER\Control Panel\Desktop\WindowMetrics", "CaptionFont")


def export(key, view):
    """The values of a key as {name: (type, data)}, from `wine reg export` (a UTF-16 .reg file)."""
    # Outside the prefix, which other tests copy meanwhile.
    with tempfile.TemporaryDirectory() as scratch:
        path = os.path.join(scratch, "key.reg")
        # Wine's drive Z: is the root.
        windows_path = "Z:" + path.replace("/", "\\")
        subprocess.run(["wine", "reg", "export", key, windows_path, "/y", view], capture_output=True)
        if not os.path.exists(path):
            sys.exit(f"FAIL: cannot export {key} ({view})")
        text = open(path, "rb").read().decode("utf-16")
    values = {}
    for line in text.replace("\\\r\n", "").replace("\r\n", "\n").split("\n"):
        if not line.startswith('"'):
            continue
        name, _, data = line[1:].partition('"=')
        name = name.replace("\\\\", "\\")
        if data.startswith('"'):
            values[name] = ("sz", data[1:-1].replace("\\\\", "\\"))
        elif data.startswith("hex(7):"):
            raw = bytes(int(b, 16) for b in data[7:].replace(" ", "").split(",") if b)
            strings = raw.decode("utf-16-le").split("\0")
            # A list ends in an empty string.
            while strings and strings[-1] == "":
                strings.pop()
            values[name] = ("multi_sz", strings)
        elif data.startswith("hex:"):
            values[name] = ("binary", bytes(int(b, 16) for b in data[4:].replace(" ", "").split(",") if b))
        else:
            values[name] = ("other", data)
    return values


def main():
    views = ["/reg:32"]
    if os.environ.get("WINEARCH") == "win64":
        views.append("/reg:64")
    failures = []
    keys = {}
    for view in views:
        for key, name, want in EXPECTED:
            if (key, view) not in keys:
                keys[key, view] = export(key, view)
            got = keys[key, view].get(name)
            kind = "multi_sz" if isinstance(want, list) else "sz"
            if got != (kind, want):
                failures.append(f"{key} ({view}) \"{name}\": {got!r}, expected {(kind, want)!r}")
    caption = export(CAPTION[0], "/reg:64" if len(views) > 1 else "/reg:32").get(CAPTION[1])
    if not caption or caption[0] != "binary" or len(caption[1]) != 92:
        failures.append(f"{CAPTION[1]}: {caption!r} is no LOGFONTW")
    else:
        face = caption[1][28:].decode("utf-16-le").split("\0")[0]
        weight = int.from_bytes(caption[1][16:20], "little")
        if (face, weight) != ("굴림", 400):
            failures.append(f"{CAPTION[1]}: face {face!r} weight {weight}, expected '굴림' 400")
    for failure in failures:
        print("FAIL:", failure, file=sys.stderr)
    if failures:
        sys.exit(1)
    print(f"OK: the font links, substitutes and caption face read back as set ({' and '.join(views)})")


if __name__ == "__main__":
    main()
