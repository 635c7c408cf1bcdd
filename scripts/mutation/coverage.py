"""Which build and which tests answer for a mutated file: the one table of the run.

Every neutral and Qt file is covered by the Linux suites: the in-process ones and
the end-to-end runs of the real executable, each on a private X server (they take
seconds, and the window's placement and what AT-SPI reads have no other cover).
The floods, the benchmark's smoke run and the checks of files the build makes
(the layer picture, the desktop entry, the version record) are left out: they
drive no code a mutant could change that the others do not. Win32 files are
covered by the Windows test programs under Wine, in a MinGW build of their own.
A neutral file is built into both programs: a mutant the Linux suites miss is
tried on the Windows ones too.
"""

from __future__ import annotations

import fnmatch
from dataclasses import dataclass


@dataclass(frozen=True)
class Suite:
    backend: str  # "qt" (the Linux build) or "win32" (the MinGW build run under Wine)
    include: str  # ctest -R
    exclude: str  # ctest -E ("" for none)


_LINUX_SLOW = "Flood|Bench|LayerPicture|Valid|VersionRecord|LinkNoWindow|MutationRun|FaultCatalogueRun|EquivalentsList"
_LINUX = Suite("qt", ".", _LINUX_SLOW)
# The MSAA probe reads the real window; the window tests drive the list with real messages, with Wine's
# style and without it (the classic look draws its own buttons and lines).
_WIN32_VIEW = Suite("win32", "Win32TreeWindow|Win32WindowE2E|Win32Accessibility|ViewCoreTests", "")

# The installer and the checks of the executable's make-up test no code a mutant changes.
_WIN32_ALL = Suite("win32", ".", "Installer|Manifest|Executable")

# First match wins. Patterns are relative to the repository's root; each suite runs in turn until one kills.
TABLE: list[tuple[str, tuple[Suite, ...]]] = [
    ("platform/win32/Win32TreeAccessible.*", (_WIN32_VIEW,)),
    ("platform/win32/Win32TreeView.*", (_WIN32_VIEW,)),
    ("platform/win32/Win32HeaderControl.*", (_WIN32_VIEW,)),
    ("platform/win32/Win32FormPeer.*", (_WIN32_VIEW,)),
    ("platform/win32/*", (_WIN32_ALL,)),
    ("platform/qt/*", (_LINUX,)),
    ("*", (_LINUX, _WIN32_ALL)),
]

# What is mutated when no files are named: every source file the program is built from, on either backend.
DEFAULT_FILES = ["app/**/*.cpp", "phonebook/**/*.cpp", "platform/**/*.cpp"]

CONFIGURE = {
    "qt": ["-DCMAKE_BUILD_TYPE=Release", "-DPHONEBOOK_BENCH=OFF"],
    "win32": [
        "--toolchain",
        "{src}/cmake/mingw-i686.cmake",
        "-DCMAKE_BUILD_TYPE=Release",
        "-DPHONEBOOK_BACKEND=win32",
        "-DPHONEBOOK_BENCH=OFF",
    ],
}


def suites_for(path: str, override: Suite | None = None) -> tuple[Suite, ...]:
    if override is not None:
        return (override,)
    for pattern, suites in TABLE:
        if fnmatch.fnmatch(path, pattern):
            return suites
    raise LookupError(f"no suite covers {path}")
