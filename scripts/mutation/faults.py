"""The catalogue of seeded faults: each a small patch a reviewer could have let through, applied alone to a
scratch copy, built and tested with the suites that cover its files. A fault the tests let pass, or one that
no longer applies, fails the run.

A fault is tests/faults/NAME.patch: its first line says what a user would see, the rest is a patch of the
project (git diff). The scratch copies are the mutation run's workers (one source copy and one build tree
per backend each), so a fault rebuilds only what its patch touches.
"""

from __future__ import annotations

import argparse
import fnmatch
import re
import subprocess
import sys
import time
from dataclasses import dataclass
from pathlib import Path

from coverage import _LINUX_SLOW, _WIN32_VIEW, Suite
from worker import Worker, _failures, _first_error, run_on_workers

_LINUX = Suite("qt", ".", _LINUX_SLOW)
_WIN32_PLACEMENT = Suite("win32", "UnitTests|Win32Placement|Win32Dpi", "")
_WIN32_INSTALLER = Suite("win32", "Win32Installer", "")
_WIN32_CORE = Suite("win32", "UnitTests|ViewCoreTests|Win32TreeWindow", "")

# First match wins. The neutral code's own tests (the view core's, the behaviour table) run in the Linux
# build; placement is tried under both backends.
TABLE: list[tuple[str, list[Suite]]] = [
    ("packaging/win32/*", [_WIN32_INSTALLER]),
    ("platform/win32/Win32WorkAreaFit.*", [_WIN32_PLACEMENT]),
    ("platform/win32/Win32FormPeer.*", [_WIN32_VIEW, _WIN32_PLACEMENT]),
    ("platform/win32/Win32TreeAccessible.*", [_WIN32_VIEW]),
    ("platform/win32/Win32TreeView.*", [_WIN32_VIEW]),
    ("platform/win32/Win32HeaderControl.*", [_WIN32_VIEW]),
    ("platform/win32/*", [_WIN32_CORE]),
    ("platform/qt/*", [_LINUX]),
    ("platform/forms/backend/FrameFit.*", [_LINUX, _WIN32_PLACEMENT]),
    ("platform/*", [_LINUX]),
]


@dataclass
class Fault:
    name: str
    path: Path
    seen: str  # what a user would see
    files: list[str]

    override: Suite | None = None

    @property
    def suites(self) -> list[Suite]:
        if self.override:
            return [self.override]
        chosen: list[Suite] = []
        for file in self.files:
            for pattern, suites in TABLE:
                if fnmatch.fnmatch(file, pattern):
                    chosen += [s for s in suites if s not in chosen]
                    break
            else:
                raise LookupError(f"{self.name}: no suite covers {file}")
        return chosen


def read_fault(path: Path) -> Fault:
    text = path.read_text(encoding="utf-8")
    seen = text.split("\n", 1)[0].strip()
    files = sorted(set(re.findall(r"^\+\+\+ b/(\S+)", text, flags=re.MULTILINE)))
    if not seen or seen.startswith(("diff ", "--- ")) or not files:
        raise SystemExit(f"fault-catalogue: {path} needs a first line saying what a user sees, then a patch")
    return Fault(path.stem, path, seen, files)


@dataclass
class Result:
    fault: Fault
    status: str  # "caught", "PASSED", "NOT APPLIED", "UNBUILT"
    detail: str
    seconds: float


def _failed_tests(result: subprocess.CompletedProcess[str]) -> str:
    failed = _failures(result)
    if failed:
        return ", ".join(f"{name} ({why})" for name, (why, _) in failed.items())
    return "timed out" if "(timed out)" in result.stdout else "the test run failed"


def _patch(worker: Worker, fault: Fault, *extra: str) -> subprocess.CompletedProcess[str]:
    return subprocess.run(["patch", "-p1", "--batch", "--silent", "--no-backup-if-mismatch", "-i", str(fault.path),
                           *extra], cwd=worker.src, capture_output=True, text=True)


def run_fault(worker: Worker, fault: Fault) -> Result:
    start = time.monotonic()
    applied = _patch(worker, fault, "--forward")
    if applied.returncode != 0:
        _patch(worker, fault, "-R")  # whatever half of it went in
        return Result(fault, "NOT APPLIED", (applied.stdout + applied.stderr).strip()[:200], time.monotonic() - start)
    try:
        # Caught on every backend it is tried on: by one of that backend's suites at least.
        caught: list[str] = []
        for backend in dict.fromkeys(s.backend for s in fault.suites):
            worker.ensure_build(backend)
            built = worker._build(backend, 1800)
            if built.returncode != 0:
                return Result(fault, "UNBUILT", _first_error(built), time.monotonic() - start)
            for suite in [s for s in fault.suites if s.backend == backend]:
                tested = worker.test(suite)
                if tested.returncode != 0:
                    caught.append(f"{backend}: {_failed_tests(tested)}")
                    break
            else:
                return Result(fault, "PASSED", f"the {backend} tests all pass", time.monotonic() - start)
        return Result(fault, "caught", "; ".join(caught), time.monotonic() - start)
    finally:
        reversed_ = _patch(worker, fault, "-R")
        if reversed_.returncode != 0:
            raise RuntimeError(f"{fault.name}: the scratch copy could not be put back: {reversed_.stdout}")


def _arguments(argv: list[str]) -> argparse.Namespace:
    repo = Path(__file__).resolve().parents[2]
    parser = argparse.ArgumentParser(prog="fault-catalogue.sh", description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("faults", nargs="*", help="names or globs of faults (default: all of tests/faults/)")
    parser.add_argument("--list", action="store_true", help="list the faults, their files and suites, and stop")
    parser.add_argument("--jobs", type=int, default=3, help="workers side by side (default 3)")
    parser.add_argument("--build-jobs", type=int, default=4, help="ninja and ctest jobs per worker (default 4)")
    parser.add_argument("--test-timeout", type=int, default=120, help="ctest's timeout for a test without its own")
    parser.add_argument("--out", type=Path, help="scratch directory (default: ROOT/build-faults/)")
    parser.add_argument("--root", type=Path, default=repo, help="the project (default: this repository)")
    parser.add_argument("--suite", help="a ctest -R for every fault, instead of the table (Linux build)")
    arguments = parser.parse_args(argv)
    arguments.root = arguments.root.resolve()
    arguments.out = (arguments.out or arguments.root / "build-faults").resolve()
    return arguments


def _chosen(root: Path, patterns: list[str]) -> list[Fault]:
    every = sorted((root / "tests/faults").glob("*.patch"))
    if not patterns:
        return [read_fault(p) for p in every]
    chosen = [p for p in every if any(fnmatch.fnmatch(p.stem, pattern.removesuffix(".patch")) for pattern in patterns)]
    if not chosen:
        raise SystemExit(f"fault-catalogue: no fault matches {' '.join(patterns)}")
    return [read_fault(p) for p in chosen]


def main(argv: list[str]) -> int:
    arguments = _arguments(argv)
    root = arguments.root
    faults = _chosen(root, arguments.faults)
    for fault in faults:
        fault.override = Suite("qt", arguments.suite, "") if arguments.suite else None
    if arguments.list:
        for fault in faults:
            print(f"{fault.name:<40} {' '.join(fault.files)}  [{', '.join(s.backend for s in fault.suites)}]")
            print(f"    {fault.seen}")
        return 0
    start = time.monotonic()
    # Each must apply to the project as it stands, not only to a scratch copy.
    dry_run = ["patch", "-p1", "--dry-run", "--batch", "--silent", "-i"]
    stale = [f for f in faults if subprocess.run([*dry_run, str(f.path)], cwd=root, capture_output=True).returncode]
    results = [Result(f, "NOT APPLIED", "the patch does not apply to the project", 0.0) for f in stale]
    to_run = [f for f in faults if f not in stale]
    win32_runner = root / "scripts/test-win32.sh"
    workers = [Worker(i, root, arguments.out, arguments.build_jobs, arguments.test_timeout, win32_runner)
               for i in range(max(1, min(arguments.jobs, len(to_run))))]
    for worker in workers:
        worker.prepare_sources()
    print(f"fault-catalogue: {len(faults)} faults on {len(workers)} workers", file=sys.stderr)
    errors: list[BaseException] = []

    def done(result: Result) -> None:
        results.append(result)
        print(f"[{len(results)}/{len(faults)}] {result.status:<11} {result.seconds:4.0f} s  {result.fault.name}",
              file=sys.stderr)

    # The tests must pass without a fault, or every fault would look caught.
    try:
        for suite in dict.fromkeys(s for f in to_run for s in f.suites):
            _, broken = workers[0].baseline(suite)
            if broken:
                print(f"fault-catalogue: the unmutated build fails {suite}: {', '.join(broken)}", file=sys.stderr)
                return 1
    except RuntimeError as error:
        print(f"fault-catalogue: {error}", file=sys.stderr)
        return 1
    run_on_workers(workers, to_run, run_fault, done, errors)
    seconds = time.monotonic() - start
    results.sort(key=lambda r: (r.status == "caught", r.fault.name))
    for result in results:
        print(f"{result.status:<11} {result.fault.name}: {result.fault.seen}")
        print(f"{'':11} {result.detail}")
    bad = [r for r in results if r.status != "caught"]
    caught = len(results) - len(bad)
    print(f"fault-catalogue: {caught} of {len(faults)} faults caught, {len(bad)} not; {seconds:.0f} s "
          f"on {len(workers)} workers")
    for error in errors:
        print(f"fault-catalogue: {error}", file=sys.stderr)
    return 1 if bad or errors or len(results) != len(faults) else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
