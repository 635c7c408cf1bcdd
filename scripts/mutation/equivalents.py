"""The mutants that change nothing observable, as listed by hand.

An entry names the file, the original line and the mutated line (both without
their indentation), never a line number, so that edits elsewhere in the file
keep it valid; where the same line occurs more than once in the file,
`after:` gives the nearest line above it that has code. Entries are blocks of
`key: value` lines, separated by blank lines; `#` starts a comment line:

    file: platform/tree/view/ScrollModel.cpp
    line: if (value <= 0)
    mutant: if (value < 0)
    why: a value of 0 maps to offset 0 on both paths
"""

from __future__ import annotations

from dataclasses import dataclass
from pathlib import Path

from sites import Site


@dataclass(frozen=True)
class Equivalent:
    file: str
    line: str
    mutant: str
    why: str
    after: str = ""


def read(path: Path) -> list[Equivalent]:
    if not path.exists():
        return []
    entries: list[Equivalent] = []
    fields: dict[str, str] = {}
    first_line = 0

    def flush() -> None:
        if not fields:
            return
        missing = {"file", "line", "mutant", "why"} - fields.keys()
        if missing:
            raise ValueError(f"{path}:{first_line}: entry lacks {', '.join(sorted(missing))}")
        entries.append(
            Equivalent(fields["file"], fields["line"], fields["mutant"], fields["why"], fields.get("after", ""))
        )
        fields.clear()

    for number, raw in enumerate(path.read_text(encoding="utf-8").splitlines(), start=1):
        if raw.startswith("#"):
            continue
        if not raw.strip():
            flush()
            continue
        key, sep, value = raw.partition(":")
        if not sep or key not in {"file", "line", "mutant", "why", "after"}:
            raise ValueError(f"{path}:{number}: expected 'file:', 'line:', 'mutant:', 'after:' or 'why:'")
        if not fields:
            first_line = number
        fields[key] = value.strip()
    flush()
    return entries


def match(site: Site, entries: list[Equivalent]) -> Equivalent | None:
    for entry in entries:
        if (
            entry.file == site.path
            and entry.line == site.line_text.strip()
            and entry.mutant == site.mutated_line.strip()
            and (not entry.after or entry.after == site.context)
        ):
            return entry
    return None
