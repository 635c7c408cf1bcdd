#!/usr/bin/env python3
"""Prints what a Windows shortcut (.lnk) points at, one field a line: target=<local path>,
icon=<icon file>,<index>, as the shell reads them. Exits 1 if the file is no shortcut."""
import struct
import sys

HAS_ID_LIST, HAS_LINK_INFO, IS_UNICODE = 0x1, 0x2, 0x80
STRINGS = [(0x4, "name"), (0x8, "relative"), (0x10, "workdir"), (0x20, "arguments"), (0x40, "icon")]


def main(path):
    data = open(path, "rb").read()
    if len(data) < 76 or struct.unpack_from("<I", data, 0)[0] != 0x4C:
        sys.exit(f"{path}: not a shortcut")
    flags, = struct.unpack_from("<I", data, 0x14)
    icon_index, = struct.unpack_from("<i", data, 0x38)
    at = 76
    if flags & HAS_ID_LIST:
        at += 2 + struct.unpack_from("<H", data, at)[0]
    if flags & HAS_LINK_INFO:
        size, = struct.unpack_from("<I", data, at)
        base_offset, = struct.unpack_from("<I", data, at + 16)
        end = data.index(b"\0", at + base_offset)
        print("target=" + data[at + base_offset:end].decode("latin-1"))
        at += size
    for flag, name in STRINGS:
        if flags & flag:
            count, = struct.unpack_from("<H", data, at)
            width = 2 if flags & IS_UNICODE else 1
            text = data[at + 2:at + 2 + count * width].decode("utf-16-le" if width == 2 else "latin-1").rstrip("\0")
            at += 2 + count * width
            if name == "icon":
                print(f"icon={text},{icon_index}")


if __name__ == "__main__":
    main(sys.argv[1])
