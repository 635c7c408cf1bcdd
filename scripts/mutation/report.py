"""The run's text report: counts per folder, then every mutant by outcome."""

from __future__ import annotations

from collections import Counter, defaultdict
from dataclasses import dataclass, replace
from pathlib import Path

from equivalents import Equivalent
from sites import Site
from worker import Outcome


def _folder(path: str) -> str:
    return path.rsplit("/", 1)[0] if "/" in path else "."


def write(
    path: Path,
    header: list[str],
    files: list[str],
    sites: list[Site],
    chosen: list[Site],
    outcomes: list[Outcome],
    equivalent: list[tuple[Site, Equivalent]],
    seconds: float,
) -> str:
    counts: dict[str, Counter[str]] = defaultdict(Counter)
    for name in files:
        counts[_folder(name)]["files"] += 1
    for site in sites:
        counts[_folder(site.path)]["sites"] += 1
    for site in chosen:
        counts[_folder(site.path)]["drawn"] += 1
    for name in {site.path for site in chosen}:
        counts[_folder(name)]["covered"] += 1
    for outcome in outcomes:
        counts[_folder(outcome.site.path)][outcome.status] += 1
    for site, _ in equivalent:
        counts[_folder(site.path)]["equivalent"] += 1

    lines = [*header, f"time: {seconds:.0f} s", ""]
    lines.append(f"{'folder':<24} {'files':>7} {'sites':>6} {'drawn':>6} {'killed':>7} {'survived':>9} "
                 f"{'equivalent':>11} {'error':>6} {'unbuilt':>8} {'score':>7}")
    total: Counter[str] = Counter()
    for folder in sorted(counts):
        total.update(counts[folder])
        lines.append(_row(folder, counts[folder]))
    lines.append(_row("all", total))
    lines.append("(files = with a mutant drawn/in the folder; score = killed / (killed + survived + equivalent);")
    lines.append(" error = a suite that decided nothing twice: a flake, a set-up that failed, a test that fails on the")
    lines.append(" unmutated code too; not scored)")
    siteless = sorted(name for name in files if name not in {site.path for site in sites})
    if siteless:
        lines.append("no sites: " + ", ".join(siteless))

    def section(title: str, entries: list[str]) -> None:
        lines.extend(["", f"== {title} ({len(entries)})", *entries])

    by_status: dict[str, list[Outcome]] = defaultdict(list)
    for outcome in sorted(outcomes, key=lambda o: (o.site.path, o.site.line, o.site.column)):
        by_status[outcome.status].append(outcome)
    section("survived", [o.site.describe() for o in by_status["survived"]])
    section("equivalent", [f"{s.describe()}\n    why: {e.why}" for s, e in sorted(equivalent, key=lambda p: (p[0].path, p[0].line))])
    section("killed", [f"{o.site.describe()}\n    by: {o.detail}" for o in by_status["killed"]])
    section("error (not counted)", [f"{o.site.describe()}\n    {o.detail}" for o in by_status["error"]])
    section("did not build (not counted)", [f"{o.site.describe()}\n    {o.detail}" for o in by_status["unbuilt"]])
    ran = len(outcomes) - total["unbuilt"]
    share = total["error"] / ran if ran else 0.0
    verdict = f"{total['killed']} killed of {_scored(total)} scored, {_score(total)}; {total['error']} errors"
    if share > 0.02:
        verdict += f": MORE THAN 2 % ERRORS ({100 * share:.1f} % of {ran}), the score does not hold"
    lines.extend(["", verdict])
    text = "\n".join(lines) + "\n"
    path.write_text(text, encoding="utf-8")
    return text


_SECTIONS = {"== survived": "survived", "== killed": "killed", "== error": "error", "== did not build": "unbuilt",
             "== equivalent": "equivalent"}


@dataclass(frozen=True)
class Listed:
    """A mutant as an earlier report lists it: where it was, its text, and what became of it."""

    path: str
    line: int
    original: str
    mutated: str
    status: str
    detail: str = ""


def outcomes(path: Path) -> list[Listed]:
    """Each mutant an earlier report lists, in its order: its status and detail (the tests that killed it, why it
    is an error, did not build or is equivalent)."""
    found: list[Listed] = []
    status = ""
    for line in path.read_text(encoding="utf-8").splitlines():
        if line.startswith("== "):
            status = next((s for head, s in _SECTIONS.items() if line.startswith(head)), "")
        elif status and line.startswith("    ") and found and not found[-1].detail:
            found[-1] = replace(found[-1], detail=line.strip().removeprefix("by: ").removeprefix("why: "))
        elif status and "  ->  " in line:
            where, _, change = line.partition(": ")
            original, _, mutated = change.partition("  ->  ")
            file, _, number = where.rpartition(":")
            found.append(Listed(file, int(number), original.strip(), mutated.strip(), status))
    return found


def _scored(c: Counter[str]) -> int:
    return c["killed"] + c["survived"] + c["equivalent"]


def _score(c: Counter[str]) -> str:
    return f"{100 * c['killed'] / _scored(c):.1f}%" if _scored(c) else "-"


def _row(folder: str, c: Counter[str]) -> str:
    files = f"{c['covered']}/{c['files']}"
    return (f"{folder:<24} {files:>7} {c['sites']:>6} {c['drawn']:>6} {c['killed']:>7} {c['survived']:>9} "
            f"{c['equivalent']:>11} {c['error']:>6} {c['unbuilt']:>8} {_score(c):>7}")
