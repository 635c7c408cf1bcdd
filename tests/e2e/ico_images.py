#!/usr/bin/env python3
"""Lists the images of an .ico file as its directory describes them, one a line: SIZE:png or SIZE:bmp, by how
the image is stored (PNG-compressed, or a bitmap), e.g. "256:png". Exits 1 if the file is no icon or an image
lies outside it."""
import struct
import sys

PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"

data = open(sys.argv[1], "rb").read()
if len(data) < 6 or struct.unpack_from("<HH", data, 0) != (0, 1):
    sys.exit(f"{sys.argv[1]}: not an icon file")
(count,) = struct.unpack_from("<H", data, 4)
for i in range(count):
    width, height, _, _, _, _, size, offset = struct.unpack_from("<BBBBHHII", data, 6 + 16 * i)
    if offset + size > len(data):
        sys.exit(f"{sys.argv[1]}: image {i} lies outside the file")
    kind = "png" if data[offset:offset + 8] == PNG_SIGNATURE else "bmp"
    print(f"{width or 256}:{kind}")
