"""Mutation testing of the tree: lists operator mutations, builds and tests each."""

from __future__ import annotations

import argparse
import queue
import random
import sys
import threading
import time
from datetime import datetime, timezone
from pathlib import Path

sys.dont_write_bytecode = True  # the modules beside this one leave no byte-code in the checkout

import coverage  # noqa: E402
import equivalents  # noqa: E402
import report  # noqa: E402
from sites import Site, find_sites  # noqa: E402
from worker import Outcome, Worker  # noqa: E402


def _arguments(argv: list[str]) -> argparse.Namespace:
    repo = Path(__file__).resolve().parents[2]
    parser = argparse.ArgumentParser(prog="mutation-test.sh", description=__doc__)
    parser.add_argument("files", nargs="*", help="files or globs relative to --root (default: the tree, the views, "
                        "headers, forms and accessibility of both backends)")
    parser.add_argument("--root", type=Path, default=repo, help="the project (default: this repository)")
    parser.add_argument("--out", type=Path, help="scratch and report directory (default: ROOT/build-mutation)")
    parser.add_argument("--equivalents", type=Path, help="default: ROOT/tests/mutation/equivalent.txt")
    parser.add_argument("--jobs", type=int, default=4, help="workers side by side (default 4)")
    parser.add_argument("--build-jobs", type=int, default=2, help="ninja and ctest jobs per worker (default 2)")
    parser.add_argument("--seed", type=int, help="draw a random sample with this seed")
    parser.add_argument("--count", type=int, help="the sample's size")
    parser.add_argument("--list", action="store_true", help="list the sites and stop")
    parser.add_argument("--suite", help="a ctest -R for every file, instead of the table (Linux build)")
    parser.add_argument("--test-timeout", type=int, default=120, help="ctest's timeout for a test without its own")
    parser.add_argument("--check-equivalents", action="store_true", help="run the listed equivalents too")
    parser.add_argument("--survivors-of", type=Path, metavar="REPORT",
                        help="run only the mutants an earlier report lists as survived (after new tests)")
    arguments = parser.parse_args(argv)
    arguments.root = arguments.root.resolve()
    arguments.out = (arguments.out or arguments.root / "build-mutation").resolve()
    arguments.equivalents = arguments.equivalents or arguments.root / "tests/mutation/equivalent.txt"
    if (arguments.seed is None) != (arguments.count is None):
        parser.error("--seed and --count go together")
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


def main(argv: list[str]) -> int:
    arguments = _arguments(argv)
    root = arguments.root
    files = _source_files(root, arguments.files or coverage.DEFAULT_FILES)
    sites: list[Site] = []
    for path in files:
        sites.extend(find_sites(path, (root / path).read_text(encoding="utf-8")))
    if arguments.list:
        for site in sites:
            print(f"{site.operator:<15} {site.describe()}")
        print(f"{len(sites)} sites in {len(files)} files", file=sys.stderr)
        return 0

    chosen = sites
    if arguments.seed is not None:
        chosen = random.Random(arguments.seed).sample(sites, min(arguments.count, len(sites)))
    if arguments.survivors_of:
        earlier = report.survivors(arguments.survivors_of)
        chosen = [s for s in chosen if (s.path, s.line_text.strip(), s.mutated_line.strip()) in earlier]
    listed = equivalents.read(arguments.equivalents)
    equivalent = [(s, e) for s in chosen if (e := equivalents.match(s, listed))]
    to_run = [s for s in chosen if arguments.check_equivalents or not equivalents.match(s, listed)]
    override = coverage.Suite("qt", arguments.suite, "") if arguments.suite else None
    suites = {s: coverage.suite_for(s.path, override) for s in to_run}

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
    # Every worker's copy is built, side by side, and the suites pass on it before the first mutant.
    backends = sorted({suite.backend for suite in suites.values()})
    builders = [threading.Thread(target=_build_all, args=(w, backends, errors)) for w in workers]
    for builder in builders:
        builder.start()
    for builder in builders:
        builder.join()
    if errors:
        raise SystemExit(f"mutation-test: {errors[0]}")
    for suite in sorted(set(suites.values()), key=str):
        workers[0].baseline(suite)

    pending: queue.Queue[Site] = queue.Queue()
    # Mutants of one file in a row: the worker's rebuild stays small.
    for site in sorted(to_run, key=lambda s: (s.path, s.line, s.column)):
        pending.put(site)
    outcomes: list[Outcome] = []
    lock = threading.Lock()

    def work(worker: Worker) -> None:
        while True:
            try:
                site = pending.get_nowait()
            except queue.Empty:
                return
            try:
                outcome = worker.run(site, suites[site])
            except BaseException as error:  # noqa: BLE001 - reported once the others are done
                with lock:
                    errors.append(error)
                return
            with lock:
                outcomes.append(outcome)
                print(f"[{len(outcomes)}/{len(to_run)}] {outcome.status:<9} {outcome.seconds:4.0f} s  {site.describe()}",
                      file=sys.stderr)

    threads = [threading.Thread(target=work, args=(w,)) for w in workers]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()

    listed_but_killed = [o for o in outcomes if o.status == "killed" and equivalents.match(o.site, listed)]
    outcomes = [o for o in outcomes if not equivalents.match(o.site, listed)]
    sample = f"seed {arguments.seed}, {len(chosen)} of {len(sites)} sites" if arguments.seed is not None else "every site"
    if arguments.survivors_of:
        sample += f", the survivors of {arguments.survivors_of}"
    header = [
        f"mutation run {datetime.now(timezone.utc):%Y-%m-%d %H:%M} UTC: {sample} in {len(files)} files, "
        f"{len(workers)} workers",
        "command: scripts/mutation-test.sh " + " ".join(argv),
    ]
    header += [f"LISTED AS EQUIVALENT BUT KILLED: {o.site.describe()}" for o in listed_but_killed]
    text = report.write(arguments.out / "report.txt", header, outcomes, equivalent, time.monotonic() - start)
    print(text.split("\n== ", 1)[0])
    print(f"mutation-test: report in {arguments.out / 'report.txt'}", file=sys.stderr)
    for error in errors:
        print(f"mutation-test: {error}", file=sys.stderr)
    return 1 if errors or listed_but_killed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
