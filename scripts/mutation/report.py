"""The run's text report: counts per folder, then every mutant by outcome."""

from __future__ import annotations

from collections import Counter, defaultdict
from pathlib import Path

from equivalents import Equivalent
from sites import Site
from worker import Outcome


def _folder(path: str) -> str:
    return path.rsplit("/", 1)[0] if "/" in path else "."


def write(
    path: Path,
    header: list[str],
    outcomes: list[Outcome],
    equivalent: list[tuple[Site, Equivalent]],
    seconds: float,
) -> str:
    counts: dict[str, Counter[str]] = defaultdict(Counter)
    for outcome in outcomes:
        counts[_folder(outcome.site.path)][outcome.status] += 1
    for site, _ in equivalent:
        counts[_folder(site.path)]["equivalent"] += 1

    lines = [*header, f"time: {seconds:.0f} s", ""]
    lines.append(f"{'folder':<28} {'built':>6} {'killed':>7} {'survived':>9} {'equivalent':>11} {'unbuilt':>8} {'score':>7}")
    total: Counter[str] = Counter()
    for folder in sorted(counts):
        total.update(counts[folder])
        lines.append(_row(folder, counts[folder]))
    lines.append(_row("all", total))
    lines.append("(built = killed + survived + equivalent; score = killed / (built - equivalent))")

    def section(title: str, entries: list[str]) -> None:
        lines.extend(["", f"== {title} ({len(entries)})", *entries])

    by_status: dict[str, list[Outcome]] = defaultdict(list)
    for outcome in sorted(outcomes, key=lambda o: (o.site.path, o.site.line, o.site.column)):
        by_status[outcome.status].append(outcome)
    section("survived", [o.site.describe() for o in by_status["survived"]])
    section("equivalent", [f"{s.describe()}\n    why: {e.why}" for s, e in sorted(equivalent, key=lambda p: (p[0].path, p[0].line))])
    section("killed", [f"{o.site.describe()}\n    by: {o.detail}" for o in by_status["killed"]])
    section("did not build (not counted)", [f"{o.site.describe()}\n    {o.detail}" for o in by_status["unbuilt"]])
    text = "\n".join(lines) + "\n"
    path.write_text(text, encoding="utf-8")
    return text


def survivors(path: Path) -> set[tuple[str, str, str]]:
    """(file, original line, mutated line) of each mutant a report lists as survived."""
    found: set[tuple[str, str, str]] = set()
    section = ""
    for line in path.read_text(encoding="utf-8").splitlines():
        if line.startswith("== "):
            section = line
            continue
        if section.startswith("== survived") and ":" in line and "  ->  " in line:
            where, _, change = line.partition(": ")
            original, _, mutated = change.partition("  ->  ")
            found.add((where.rsplit(":", 1)[0], original.strip(), mutated.strip()))
    return found


def _row(folder: str, c: Counter[str]) -> str:
    built = c["killed"] + c["survived"] + c["equivalent"]
    scored = built - c["equivalent"]
    score = f"{100 * c['killed'] / scored:.1f}%" if scored else "-"
    return f"{folder:<28} {built:>6} {c['killed']:>7} {c['survived']:>9} {c['equivalent']:>11} {c['unbuilt']:>8} {score:>7}"
