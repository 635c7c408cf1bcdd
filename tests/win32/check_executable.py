#!/usr/bin/env python3
"""Checks the headers of the executable that ships: the machine it was built for, that a 32-bit one is large
address aware (IMAGE_FILE_LARGE_ADDRESS_AWARE, so that 64-bit Windows gives it 4 GB instead of 2), and that it
is stripped: no COFF symbol table and no .debug_* section.
Usage: check_executable.py <program.exe> <i686|x86_64>"""
import struct
import sys

MACHINES = {"i686": (0x14C, 0x10B), "x86_64": (0x8664, 0x20B)}  # machine, optional header magic
LARGE_ADDRESS_AWARE = 0x0020
SECTION_SIZE = 40
SYMBOL_SIZE = 18


def section_names(data, header, count, symbols, symbol_count):
    """The sections' names; a long one is "/offset" into the string table after the symbols."""
    strings = symbols + symbol_count * SYMBOL_SIZE
    for i in range(count):
        raw = data[header + i * SECTION_SIZE:header + i * SECTION_SIZE + 8].rstrip(b"\0").decode("latin-1")
        if raw.startswith("/") and symbols:
            start = strings + int(raw[1:])
            raw = data[start:data.index(b"\0", start)].decode("latin-1")
        yield raw


def main(exe, arch):
    with open(exe, "rb") as file:
        data = file.read()
    if data[:2] != b"MZ":
        sys.exit(f"FAIL: {exe} is no executable")
    pe = struct.unpack_from("<I", data, 0x3C)[0]
    if data[pe:pe + 4] != b"PE\0\0":
        sys.exit(f"FAIL: {exe} has no PE header")
    machine, sections, _, symbols, symbol_count, optional_size, flags = struct.unpack_from("<HHIIIHH", data, pe + 4)
    magic = struct.unpack_from("<H", data, pe + 24)[0]
    names = list(section_names(data, pe + 24 + optional_size, sections, symbols, symbol_count))
    problems = []
    if (machine, magic) != MACHINES[arch]:
        problems.append(f"built for machine {machine:#x} (optional header {magic:#x}), not {arch}")
    if not flags & LARGE_ADDRESS_AWARE:
        problems.append(f"not large address aware (Characteristics {flags:#06x})")
    if symbols or symbol_count:
        problems.append(f"a symbol table of {symbol_count} entries")
    debug = [name for name in names if name.startswith(".debug")]
    if debug:
        problems.append("debug sections " + ", ".join(debug))
    for problem in problems:
        print("FAIL: " + problem)
    if problems:
        sys.exit(1)
    print(f"OK: {arch}, Characteristics {flags:#06x} (large address aware), {len(data)} bytes, "
          f"sections {' '.join(names)}")


if __name__ == "__main__":
    if len(sys.argv) != 3 or sys.argv[2] not in MACHINES:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2])
