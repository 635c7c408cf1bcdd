"""A scratch copy of the project that builds and tests one mutant at a time.

Each worker owns a copy of the sources and a build directory per backend, made
once; between mutants it puts the original file back and writes the next
mutant, so ninja rebuilds only what the two changes touch.
"""

from __future__ import annotations

import os
import queue
import re
import shutil
import signal
import subprocess
import threading
import time
from collections.abc import Callable, Iterable
from dataclasses import dataclass, field
from pathlib import Path

from coverage import CONFIGURE, Suite
from sites import Site

_IGNORED = {".git", "out", "__pycache__"}


def _project_files(root: Path) -> list[Path]:
    """Every file of the project but builds, outputs and version control."""
    files: list[Path] = []
    for path in root.iterdir():
        if path.name in _IGNORED or path.name.startswith("build"):
            continue
        if path.is_dir():
            files.extend(p for p in path.rglob("*") if p.is_file() and "__pycache__" not in p.parts)
        elif path.is_file():
            files.append(path)
    return files


@dataclass
class Outcome:
    site: Site
    status: str  # "killed", "survived", "error" (the machine failed, not the mutant), "unbuilt"
    detail: str = ""  # the tests that failed, or the build's last words
    seconds: float = 0.0


@dataclass
class Worker:
    index: int
    root: Path
    out: Path
    build_jobs: int
    test_timeout: int
    win32_runner: Path
    _built: set[str] = field(default_factory=set)

    @property
    def home(self) -> Path:
        return self.out / f"worker-{self.index}"

    @property
    def src(self) -> Path:
        return self.home / "src"

    def build_dir(self, backend: str) -> Path:
        return self.home / ("build" if backend == "qt" else f"build-{backend}")

    def prepare_sources(self) -> None:
        """Brings the copy up to the project's files, touching only those that differ, so that a worker's
        build from an earlier run stays valid and rebuilds only what changed (a copy that kept the source's
        times could look older than the objects of the mutant built last)."""
        wanted: set[Path] = set()
        for source in _project_files(self.root):
            relative = source.relative_to(self.root)
            wanted.add(relative)
            target = self.src / relative
            if target.is_file() and target.read_bytes() == source.read_bytes():
                continue
            target.parent.mkdir(parents=True, exist_ok=True)
            shutil.copyfile(source, target)
            shutil.copymode(source, target)
        for target in [p for p in self.src.rglob("*") if p.is_file()]:
            if target.relative_to(self.src) not in wanted:
                target.unlink()

    def _run(self, command: list[str], timeout: int) -> subprocess.CompletedProcess[str]:
        # A session of its own: whatever a hung test left behind (a test process that ctest's timeout
        # orphaned, an X server) ends with the command instead of eating a core for the rest of the run.
        process = subprocess.Popen(command, cwd=self.src, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True,
                                   start_new_session=True)
        try:
            out, err = process.communicate(timeout=timeout)
            return subprocess.CompletedProcess(command, process.returncode, out, err)
        except subprocess.TimeoutExpired:
            os.killpg(process.pid, signal.SIGKILL)
            out, err = process.communicate()
            return subprocess.CompletedProcess(command, 124, out + "\n(timed out)", err)
        finally:
            try:
                os.killpg(process.pid, signal.SIGKILL)
            except ProcessLookupError:
                pass

    def ensure_build(self, backend: str) -> None:
        """Configures and builds the unmutated copy once per backend."""
        if backend in self._built:
            return
        build = self.build_dir(backend)
        if not (build / "build.ninja").exists():
            arguments = [a.format(src=self.src) for a in CONFIGURE[backend]]
            result = self._run(["cmake", "-S", str(self.src), "-B", str(build), "-G", "Ninja", *arguments], 600)
            if result.returncode != 0:
                raise RuntimeError(f"worker {self.index}: configuring {backend} failed:\n{result.stdout}{result.stderr}")
        result = self._build(backend, 3600)
        if result.returncode != 0:
            raise RuntimeError(f"worker {self.index}: the unmutated {backend} build failed:\n{_tail(result)}")
        self._built.add(backend)

    def _build(self, backend: str, timeout: int) -> subprocess.CompletedProcess[str]:
        return self._run(["ninja", "-C", str(self.build_dir(backend)), f"-j{self.build_jobs}"], timeout)

    def test(self, suite: Suite, stop_on_failure: bool = False) -> subprocess.CompletedProcess[str]:
        ctest = ["--output-on-failure", "--no-tests=error", f"-j{self.build_jobs}", "--timeout", str(self.test_timeout),
                 "-R", suite.include]
        if stop_on_failure:
            ctest.append("--stop-on-failure")
        if suite.exclude:
            ctest += ["-E", suite.exclude]
        build = self.build_dir(suite.backend)
        # ctest stops each test at its own TIMEOUT (or --timeout); this bound only catches a runner that hangs.
        bound = self.test_timeout * 20
        if suite.backend == "win32":
            return self._run([str(self.win32_runner), "--tests-only", str(build), *ctest], bound)
        return self._run(["ctest", "--test-dir", str(build), *ctest], bound)

    def run(self, site: Site, suites: tuple[Suite, ...]) -> Outcome:
        """Builds the mutant and runs each suite in turn until one kills it. A test that fails is run again on
        the unmutated copy and then on the mutant: only one that passes there and fails again here kills. A
        suite that decides nothing (a flake, a set-up that failed, a test that fails on the unmutated copy too)
        is run once more; deciding nothing twice makes the mutant an error (a fact about the machine, not about
        the tests)."""
        start = time.monotonic()
        target = self.src / site.path
        original = target.read_text(encoding="utf-8")
        lines = original.split("\n")
        assert lines[site.line - 1] == site.line_text, f"{site.path}:{site.line} changed under the run"
        lines[site.line - 1] = site.mutated_line
        mutated = "\n".join(lines)
        errors: list[str] = []
        for suite in suites:
            self.ensure_build(suite.backend)
            for attempt in (1, 2):
                status, detail = self._try(suite, target, mutated, original)
                if status in {"killed", "unbuilt"}:
                    return Outcome(site, status, "; ".join(detail), time.monotonic() - start)
                if status == "passed":
                    break
                if attempt == 2:
                    errors += detail
        if errors:
            return Outcome(site, "error", "; ".join(errors), time.monotonic() - start)
        return Outcome(site, "survived", "", time.monotonic() - start)

    def _try(self, suite: Suite, target: Path, mutated: str, original: str) -> tuple[str, list[str]]:
        """One run of a suite on the mutant: "passed", "killed" or "unbuilt", or "undecided" with the reasons."""
        target.write_text(mutated, encoding="utf-8")
        try:
            built = self._build(suite.backend, 1800)
            if built.returncode != 0:
                return "unbuilt", [_first_error(built)]
            # One test that fails is enough to try on the unmutated copy; a mutant that hangs the program would
            # otherwise wait out every test's timeout.
            tested = self.test(suite, stop_on_failure=True)
        finally:
            target.write_text(original, encoding="utf-8")
        if tested.returncode == 0:
            return "passed", []
        failed = _failures(tested)
        if not failed:
            if "(timed out)" in tested.stdout:
                return "killed", ["the test run timed out"]
            return "undecided", [f"{suite.backend}: the tests did not start: {_tail(tested, 3)}"]
        set_up = {name for name, (_, text) in failed.items() if _SET_UP_FAILURE.search(text)}
        to_check = [name for name in failed if name not in set_up]
        passing = self._pass_on_baseline(suite, to_check) if to_check else set()
        again = self._fail_again(suite, target, mutated, original, sorted(passing)) if passing else set()
        if again:
            return "killed", [", ".join(f"{name} ({failed[name][0]})" for name in to_check if name in again)]
        reasons = [f"{name} failed on the mutant once, then passed on it: a flake" for name in sorted(passing)]
        reasons += [f"{name}: the set-up failed" for name in sorted(set_up)]
        reasons += [f"{name} fails on the unmutated code too" for name in to_check if name not in passing]
        return "undecided", reasons

    def _fail_again(self, suite: Suite, target: Path, mutated: str, original: str, names: list[str]) -> set[str]:
        """The tests among `names` that fail on the mutant a second time: one that failed on it once and passes on
        the unmutated copy may still be a flake that the first run's load or timing made."""
        target.write_text(mutated, encoding="utf-8")
        try:
            built = self._build(suite.backend, 1800)
            if built.returncode != 0:
                raise RuntimeError(f"worker {self.index}: the mutant built once and not again:\n{_tail(built)}")
            again = self.test(Suite(suite.backend, _exactly(names), ""))
        finally:
            target.write_text(original, encoding="utf-8")
        if "(timed out)" in again.stdout:  # the runner itself hung on the mutant again
            return set(names)
        return set(names) & set(_failures(again))

    def _pass_on_baseline(self, suite: Suite, names: list[str]) -> set[str]:
        """The tests among `names` that pass on the unmutated copy (rebuilt: the mutant's objects are gone)."""
        built = self._build(suite.backend, 1800)
        if built.returncode != 0:
            raise RuntimeError(f"worker {self.index}: the unmutated {suite.backend} build failed:\n{_tail(built)}")
        again = self.test(Suite(suite.backend, _exactly(names), ""))
        return set(names) - set(_failures(again))

    def baseline(self, suite: Suite) -> tuple[Suite, list[str]]:
        """The suite without the tests that fail on the unmutated copy (run twice: a flake is given a second
        chance), and those tests: a test that fails whatever the code does kills nothing."""
        self.ensure_build(suite.backend)
        result = self.test(suite)
        if result.returncode == 0:
            return suite, []
        failed = list(_failures(result))
        if not failed:
            raise RuntimeError(f"the tests of the unmutated build did not run ({suite}):\n{_tail(result)}")
        again = self.test(Suite(suite.backend, _exactly(failed), ""))
        broken = sorted(_failures(again))
        if not broken:
            return suite, []
        exclude = "|".join([*([suite.exclude] if suite.exclude else []), *(f"^{re.escape(n)}$" for n in broken)])
        return Suite(suite.backend, suite.include, exclude), broken


# What a test prints when the machine, not the code, failed it: the X server, the session bus, the window
# manager or the compositor that the session helpers start did not come up, or Wine's prefix. (The session
# bus's own log, which a failing test prints, holds "Failed ..." lines of no weight: they are no sign.)
_SET_UP_FAILURE = re.compile(
    r"\b(Xvfb|dbus-daemon|openbox|weston) (did not [^\n]* within \d+ s|exited: )|Xvfb failed|wineboot failed|"
    r"names no prepared prefix|cannot open display|could not connect to display",
    re.IGNORECASE,
)


def run_on_workers(workers: list[Worker], items: Iterable[object], run: Callable[[Worker, object], object],
                   done: Callable[[object], None], errors: list[BaseException]) -> None:
    """The items in their order, each to the next worker free, side by side; `done` takes each result under one
    lock. A worker whose run raises stops, its error kept in `errors` for the caller once the others are done."""
    pending: queue.Queue[object] = queue.Queue()
    for item in items:
        pending.put(item)
    lock = threading.Lock()

    def work(worker: Worker) -> None:
        while True:
            try:
                item = pending.get_nowait()
            except queue.Empty:
                return
            try:
                result = run(worker, item)
            except BaseException as error:  # noqa: BLE001 - reported by the caller
                with lock:
                    errors.append(error)
                return
            with lock:
                done(result)

    threads = [threading.Thread(target=work, args=(w,)) for w in workers]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()


def _exactly(names: list[str]) -> str:
    """A ctest -R that matches these tests and no other."""
    return "^(" + "|".join(re.escape(name) for name in names) + ")$"


def _tail(result: subprocess.CompletedProcess[str], lines: int = 40) -> str:
    return "\n".join((result.stdout + result.stderr).splitlines()[-lines:])


def _first_error(result: subprocess.CompletedProcess[str]) -> str:
    for line in (result.stdout + result.stderr).splitlines():
        if "error:" in line:
            return line.strip()[:200]
    return "build failed"


def _failures(result: subprocess.CompletedProcess[str]) -> dict[str, tuple[str, str]]:
    """Each failed test's name: why ctest says it failed, and what it printed (--output-on-failure puts that
    after the test's status line, up to the next one)."""
    text = result.stdout + result.stderr
    failed = {name: why for name, why in re.findall(r"^\s*\d+ - (\S+) \(([\w ]+)\)", text, flags=re.MULTILINE)}
    status = re.compile(r"^\s*\d+/\d+ Test\s+#\d+: (\S+) \.", flags=re.MULTILINE)
    starts = list(status.finditer(text))
    printed: dict[str, str] = {}
    for i, match in enumerate(starts):
        end = starts[i + 1].start() if i + 1 < len(starts) else len(text)
        printed[match.group(1)] = text[match.start() : end]
    return {name: (why, printed.get(name, "")) for name, why in failed.items()}
