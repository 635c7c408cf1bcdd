"""Mutation testing of the tree: lists operator mutations, builds and tests each."""

from __future__ import annotations

import argparse
import contextlib
import random
import sys
import threading
import time
from collections.abc import Iterator
from datetime import datetime, timezone
from pathlib import Path

sys.dont_write_bytecode = True  # the modules beside this one leave no byte-code in the checkout

import coverage  # noqa: E402
import equivalents  # noqa: E402
import report  # noqa: E402
import sample  # noqa: E402
from sites import Site, find_sites  # noqa: E402
from worker import Outcome, Worker, run_on_workers  # noqa: E402


def _arguments(argv: list[str]) -> argparse.Namespace:
    repo = Path(__file__).resolve().parents[2]
    parser = argparse.ArgumentParser(prog="mutation-test.sh", description=__doc__)
    parser.add_argument("files", nargs="*", help="files or globs relative to --root (default: every .cpp the program "
                        "is built from, on either backend)")
    parser.add_argument("--root", type=Path, default=repo, help="the project (default: this repository)")
    parser.add_argument("--out", type=Path, help="scratch and report directory (default: ROOT/build-mutation)")
    parser.add_argument("--equivalents", type=Path, help="default: ROOT/tests/mutation/equivalent.txt")
    parser.add_argument("--jobs", type=int, default=4, help="workers side by side (default 4)")
    parser.add_argument("--build-jobs", type=int, default=2, help="ninja and ctest jobs per worker (default 2)")
    parser.add_argument("--sample", type=int, metavar="K", help="draw K mutants, every file in proportion to its "
                        "sites and at least one")
    parser.add_argument("--seed", type=int, default=1, help="the sample's seed (default 1)")
    parser.add_argument("--at-least", action="append", default=[], metavar="FOLDER=N",
                        help="the sample holds at least N mutants under FOLDER (repeatable)")
    parser.add_argument("--list", action="store_true", help="list the sites (or the sample) and stop")
    parser.add_argument("--suite", help="a ctest -R for every file, instead of the table (Linux build)")
    parser.add_argument("--test-timeout", type=int, default=120, help="ctest's timeout for a test without its own")
    parser.add_argument("--check-equivalents", action="store_true", help="run the listed equivalents too")
    parser.add_argument("--survivors-of", type=Path, metavar="REPORT",
                        help="run again the mutants an earlier report of the same draw lists as survived or error "
                        "(after new tests); its other outcomes are carried into the new report")
    parser.add_argument("--resume", type=Path, metavar="REPORT",
                        help="go on with a run over whole files that stopped early: as --survivors-of, and the "
                        "sites its report does not reach are run too")
    arguments = parser.parse_args(argv)
    arguments.root = arguments.root.resolve()
    arguments.out = (arguments.out or arguments.root / "build-mutation").resolve()
    arguments.equivalents = arguments.equivalents or arguments.root / "tests/mutation/equivalent.txt"
    try:
        arguments.at_least = {f.rstrip("/"): int(n) for f, _, n in (a.partition("=") for a in arguments.at_least)}
    except ValueError:
        parser.error("--at-least takes FOLDER=N")
    if arguments.at_least and arguments.sample is None:
        parser.error("--at-least needs --sample")
    if arguments.survivors_of and arguments.sample is not None:
        parser.error("--survivors-of runs the earlier report's own draw: drop --sample")
    if arguments.resume and (arguments.sample is not None or arguments.survivors_of):
        parser.error("--resume goes on over whole files: drop --sample and --survivors-of")
    return arguments


def _source_files(root: Path, patterns: list[str]) -> list[str]:
    found: set[str] = set()
    for pattern in patterns:
        matches = [p for p in root.glob(pattern) if p.is_file() and p.suffix in {".cpp", ".h"}]
        if not matches and not any(c in pattern for c in "*?["):
            raise SystemExit(f"mutation-test: no such file: {pattern}")
        found.update(p.relative_to(root).as_posix() for p in matches)
    return sorted(found)


def _build_all(worker: Worker, backends: list[str], errors: list[BaseException]) -> None:
    try:
        for backend in backends:
            worker.ensure_build(backend)
    except BaseException as error:  # noqa: BLE001 - reported by the caller
        errors.append(error)


def _in_turn(to_run: list[Site]) -> list[Site]:
    """The mutants in turns: the folders take turns, and within a folder its files, so that a run stopped
    early has covered every folder and file alike."""

    def alternate(groups: list[list[Site]]) -> list[Site]:
        longest = max((len(g) for g in groups), default=0)
        return [g[turn] for turn in range(longest) for g in groups if turn < len(g)]

    by_folder: dict[str, dict[str, list[Site]]] = {}
    for site in sorted(to_run, key=lambda s: (s.path, s.line, s.column)):
        by_folder.setdefault(site.path.rsplit("/", 1)[0], {}).setdefault(site.path, []).append(site)
    return alternate([alternate(list(files.values())) for _, files in sorted(by_folder.items())])


def _check_list(arguments: argparse.Namespace, files: list[str], chosen: list[Site]) -> int:
    """Reads the equivalents list and names each entry that matches no site, running nothing."""
    try:
        listed = equivalents.read(arguments.equivalents)
    except ValueError as error:
        print(f"mutation-test: {error}", file=sys.stderr)
        return 1
    matched = {e for s in chosen if (e := equivalents.match(s, listed))}
    stale = _stale(listed, matched, files)
    for entry in stale:
        print(f"mutation-test: no site matches the listed {entry.file}: {entry.line}  ->  {entry.mutant}",
              file=sys.stderr)
    print(f"{len(matched)} listed equivalents match a site, {len(stale)} match none", file=sys.stderr)
    return 1 if stale else 0


def _stale(listed: list[equivalents.Equivalent], matched: set[equivalents.Equivalent],
           files: list[str]) -> list[equivalents.Equivalent]:
    return [e for e in listed if e not in matched and e.file in files]


def _earlier_draw(sites: list[Site], earlier: list[report.Listed]) -> tuple[list[Site], list[Outcome], list[str]]:
    """An earlier report's draw found again in today's sites by its text (lines may have moved since, or gone as
    dead code): the sites, the outcomes that stand (kills, mutants that did not build) and the mutants gone.
    Where a file holds the same mutant more than once, the draw's are paired with today's in line order."""
    today: dict[tuple[str, str, str], list[Site]] = {}
    for site in sites:
        today.setdefault((site.path, site.line_text.strip(), site.mutated_line.strip()), []).append(site)
    before: dict[tuple[str, str, str], list[report.Listed]] = {}
    for mutant in sorted(earlier, key=lambda m: m.line):
        before.setdefault((mutant.path, mutant.original, mutant.mutated), []).append(mutant)
    chosen: list[Site] = []
    carried: list[Outcome] = []
    gone: list[str] = []
    for key, mutants in before.items():
        now = today.get(key, [])
        for mutant, site in zip(mutants, now):
            chosen.append(site)
            if mutant.status in {"killed", "unbuilt"}:
                carried.append(Outcome(site, mutant.status, mutant.detail))
        gone += [f"{m.path}:{m.line}: {m.original}  ->  {m.mutated}" for m in mutants[len(now):]]
    chosen.sort(key=lambda s: (s.path, s.line, s.column, s.replacement))
    return chosen, carried, gone


@contextlib.contextmanager
def _alone(worker: Worker, jobs: int) -> Iterator[None]:
    """The worker with the machine to itself: every worker's jobs."""
    own = worker.build_jobs
    worker.build_jobs = jobs
    try:
        yield
    finally:
        worker.build_jobs = own


def main(argv: list[str]) -> int:
    arguments = _arguments(argv)
    root = arguments.root
    files = _source_files(root, arguments.files or coverage.DEFAULT_FILES)
    sites: list[Site] = []
    for path in files:
        sites.extend(find_sites(path, (root / path).read_text(encoding="utf-8")))
    chosen = sites
    if arguments.sample is not None:
        chosen = sample.stratified(sites, arguments.sample, random.Random(arguments.seed), arguments.at_least)
    if arguments.list and arguments.check_equivalents:
        return _check_list(arguments, files, chosen)
    if arguments.list:
        for site in chosen:
            print(f"{site.operator:<15} {site.describe()}")
        print(f"{len(chosen)} of {len(sites)} sites in {len(files)} files", file=sys.stderr)
        return 0

    carried: list[Outcome] = []
    gone: list[str] = []
    if arguments.survivors_of:
        chosen, carried, gone = _earlier_draw(sites, report.outcomes(arguments.survivors_of))
    if arguments.resume:
        _, carried, gone = _earlier_draw(sites, report.outcomes(arguments.resume))
    listed = equivalents.read(arguments.equivalents)
    equivalent = [(s, e) for s in chosen if (e := equivalents.match(s, listed))]
    if arguments.check_equivalents:
        to_run = [s for s, _ in equivalent]
        matched = {e for _, e in equivalent}
        whole = arguments.sample is None and not arguments.survivors_of and not arguments.resume
        stale = _stale(listed, matched, files) if whole else []
        for entry in stale:
            print(f"mutation-test: no site matches the listed {entry.file}: {entry.line}  ->  {entry.mutant}",
                  file=sys.stderr)
    else:
        stale = []
        settled = {o.site for o in carried}
        to_run = [s for s in chosen if not equivalents.match(s, listed) and s not in settled]
    override = coverage.Suite("qt", arguments.suite, "") if arguments.suite else None
    suites = {s: coverage.suites_for(s.path, override) for s in to_run}

    arguments.out.mkdir(parents=True, exist_ok=True)
    win32_runner = Path(__file__).resolve().parents[1] / "test-win32.sh"
    workers = [
        Worker(i, root, arguments.out, arguments.build_jobs, arguments.test_timeout, win32_runner)
        for i in range(max(1, min(arguments.jobs, len(to_run) or 1)))
    ]
    start = time.monotonic()
    print(f"mutation-test: {len(sites)} sites in {len(files)} files; running {len(to_run)} mutants "
          f"({len(equivalent)} listed as equivalent) on {len(workers)} workers", file=sys.stderr)

    errors: list[BaseException] = []
    for worker in workers:
        worker.prepare_sources()
    # Every worker's copy is built, the first alone (the others then find its objects in the compiler cache, if
    # there is one), and the suites pass on it before the first mutant.
    backends = sorted({suite.backend for each in suites.values() for suite in each})
    # The first build and the baseline have the machine to themselves.
    alone = arguments.build_jobs * len(workers)
    with _alone(workers[0], alone):
        _build_all(workers[0], backends, errors)
    builders = [threading.Thread(target=_build_all, args=(w, backends, errors)) for w in workers[1:]]
    for builder in builders:
        builder.start()
    for builder in builders:
        builder.join()
    if errors:
        raise SystemExit(f"mutation-test: {errors[0]}")
    # A test that fails on the unmutated copy is left out of the run, and the report says so.
    passing: dict[coverage.Suite, coverage.Suite] = {}
    left_out: list[str] = []
    with _alone(workers[0], alone):
        for suite in sorted({suite for each in suites.values() for suite in each}, key=str):
            passing[suite], broken = workers[0].baseline(suite)
            left_out += [f"{name} ({suite.backend})" for name in broken]
    suites = {s: tuple(passing[suite] for suite in each) for s, each in suites.items()}
    if left_out:
        print(f"mutation-test: failing on the unmutated code, left out: {', '.join(left_out)}", file=sys.stderr)

    outcomes: list[Outcome] = [o for o in carried if not equivalents.match(o.site, listed)]
    carried_over = len(outcomes)

    def write_report(finished: bool) -> tuple[str, list[Outcome]]:
        """The report of what has run; rewritten after every mutant, so that a run stopped early leaves one."""
        listed_but_killed = [o for o in outcomes if o.status == "killed" and equivalents.match(o.site, listed)]
        scored = [o for o in outcomes if not equivalents.match(o.site, listed)]
        drawn = f"a sample of {len(chosen)} of {len(sites)} sites, seed {arguments.seed}" if arguments.sample else "every site"
        if arguments.resume:
            drawn = (f"every site, going on from {arguments.resume}: its survivors and errors run again "
                     f"({carried_over} of its outcomes carried over, {len(gone)} whose line is gone)")
        if arguments.survivors_of:
            drawn = (f"the mutants of {arguments.survivors_of}, its survivors and errors run again "
                     f"({carried_over} of its outcomes carried over, {len(gone)} whose line is gone)")
        if arguments.check_equivalents:
            drawn += ", only the listed equivalents"
        header = [
            f"mutation run {datetime.now(timezone.utc):%Y-%m-%d %H:%M} UTC: {drawn} in {len(files)} files, "
            f"{len(workers)} workers",
            "command: scripts/mutation-test.sh " + " ".join(argv),
        ]
        if not finished:
            header.append(f"IN PROGRESS: {len(outcomes) - carried_over} of {len(to_run)} mutants run")
        if left_out:
            header.append(f"failing on the unmutated code, left out: {', '.join(left_out)}")
        header += [f"LISTED AS EQUIVALENT BUT KILLED: {o.site.describe()}\n    by: {o.detail}" for o in listed_but_killed]
        header += [f"LISTED AS EQUIVALENT, UNDECIDED (error): {o.site.describe()}\n    {o.detail}"
                   for o in outcomes if o.status == "error" and equivalents.match(o.site, listed)]
        header += [f"GONE FROM THE CODE, NOT SCORED: {mutant}" for mutant in gone]
        header += [f"LISTED BUT NO SUCH SITE: {e.file}: {e.line}  ->  {e.mutant}" for e in stale]
        text = report.write(arguments.out / "report.txt", header, files, sites, chosen, scored, equivalent,
                            time.monotonic() - start)
        return text, listed_but_killed

    def done(outcome: Outcome) -> None:
        outcomes.append(outcome)
        print(f"[{len(outcomes) - carried_over}/{len(to_run)}] {outcome.status:<9} {outcome.seconds:4.0f} s  {outcome.site.describe()}",
              file=sys.stderr)
        write_report(False)

    run_on_workers(workers, _in_turn(to_run), lambda worker, site: worker.run(site, suites[site]), done, errors)

    text, listed_but_killed = write_report(True)
    print(text.split("\n== ", 1)[0])
    print(text.rstrip().rsplit("\n", 1)[-1])
    print(f"mutation-test: report in {arguments.out / 'report.txt'}", file=sys.stderr)
    for error in errors:
        print(f"mutation-test: {error}", file=sys.stderr)
    undecided = [o for o in outcomes if o.status == "error" and equivalents.match(o.site, listed)]
    return 1 if errors or listed_but_killed or stale or undecided else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
