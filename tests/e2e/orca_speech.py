#!/usr/bin/python3
"""Runs the Orca screen reader on the running phone book and checks what it says.

Orca writes what it would speak to its debug log ("SPEECH OUTPUT: '...'"). It runs with no speech server,
whatever speech modules are installed: one that speaks into a machine without sound blocks Orca, and
speech-dispatcher's daemons outlive the run.
Keys go through xdotool: Tab to the button, Space to press it, Tab back to the list, Down to the first
row, and keypad Enter (Orca's "where am I") on that row. Each step must be answered in speech: the
button's name and role, the new row, the list's name, the row's three texts, and the cell's column
header and position. Prints what Orca said at each step; on the first mismatch prints "FAIL: ..." to
stderr and exits 1.

Usage: orca_speech.py --pid PID [--log FILE]
"""

import argparse
import os
import re
import signal
import subprocess
import sys
import tempfile
import time

sys.dont_write_bytecode = True  # nothing of the run is left in the checkout
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from atspi_walk import ANNOUNCEMENT, BUTTON, ENTRY, HEADERS, WINDOW, Failure, alive, key, say  # noqa: E402

# A line reads: HH:MM:SS.micro - SPEECH OUTPUT: 'the text'{voice settings} (or [{...}]).
SPEECH = re.compile(r"SPEECH OUTPUT: '(.*?)' ?[\[{]")
# Debian's orca program, with two changes: an Orca of another session (ours or anyone's) is neither
# refused nor killed, and this one keeps its interpreter's process name so that none of them finds it.
LAUNCHER = """
import runpy, sys
sys.argv = ["orca"] + sys.argv[1:]
main = runpy.run_path("/usr/bin/orca", run_name="orca_launcher")["main"]
main.__globals__.update(otherOrcas=lambda: [], setProcessName=lambda name: None)
sys.exit(main())
"""
# Orca needs a few seconds to start; later answers come within a second or two.
START_WAIT = 15.0
STEP_WAIT = 6.0


class Orca:
    def __init__(self, pid, log, home):
        self.pid = pid
        self.log = log
        self.home = home
        self.read = 0
        self.process = None

    def start(self):
        home = tempfile.mkdtemp(dir=self.home)
        # A fresh home: no settings of a desktop user, no first-run questions.
        env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=f"{home}/.config", XDG_DATA_HOME=f"{home}/.local")
        # Orca's customisation hook: its debug log written line by line as it comes (Orca buffers it), and no
        # speech server, so that speech goes to the log alone.
        os.makedirs(f"{home}/.local/orca")
        with open(f"{home}/.local/orca/orca-customizations.py", "w") as hook:
            hook.write(
                "import orca.debug, orca.settings\n"
                "orca.debug.debugFile.reconfigure(line_buffering=True)\n"
                "orca.settings.speechServerFactory = None\n"
            )
        open(self.log, "w").close()
        self.read = 0
        self.process = subprocess.Popen(
            ["/usr/bin/python3", "-c", LAUNCHER, "--debug-file", self.log],
            env=env,
            stdin=subprocess.DEVNULL,
            stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL,
            start_new_session=True,
        )

    def stop(self):
        if self.process and self.process.poll() is None:
            os.killpg(self.process.pid, signal.SIGTERM)  # its own session, started above
            try:
                self.process.wait(3)
            except subprocess.TimeoutExpired:
                os.killpg(self.process.pid, signal.SIGKILL)
                self.process.wait()

    def spoken(self):
        """What Orca said since the last call."""
        with open(self.log, encoding="utf-8", errors="replace") as log:
            log.seek(self.read)
            text = log.read()
        # Only whole lines: the rest is read next time.
        end = text.rfind("\n") + 1
        self.read += len(text[:end].encode("utf-8", errors="replace"))
        return SPEECH.findall(text[:end])

    def until(self, what, wanted, timeout):
        """Collects speech until wanted(all of it so far) holds."""
        said = []
        end = time.monotonic() + timeout
        while True:
            said += self.spoken()
            if wanted(" ".join(said)):
                # Let the rest of this answer arrive, so that it is not taken for the next one's.
                time.sleep(0.3)
                return said + self.spoken()
            if not alive(self.pid):
                raise Failure(f"the program exited while waiting for {what}")
            if self.process.poll() is not None:
                raise Failure(f"Orca exited (status {self.process.returncode}) while waiting for {what}")
            if time.monotonic() >= end:
                raise Failure(f"Orca did not say {what} within {timeout:g} s; it said: {said}")
            time.sleep(0.05)

    def after(self, keys, what, wanted):
        self.spoken()
        key(keys)
        said = self.until(what, wanted, STEP_WAIT)
        say(f"{keys}: {said}")
        return said


def contains_all(*parts):
    return lambda text: all(part in text for part in parts)


def run(orca):
    list_name = ", ".join(HEADERS)
    # Only start-up may be retried: a reader that came up late says nothing of the window.
    for attempt in (1, 2):
        orca.start()
        try:
            said = orca.until("the window and the list at start", contains_all(WINDOW, list_name), START_WAIT)
            break
        except Failure:
            orca.stop()
            if attempt == 2:
                raise
            say("Orca did not come up; starting it once more")
    say(f"start: {said}")
    start = " ".join(said)
    if "frame" not in start.split(WINDOW, 1)[1][:20]:
        raise Failure(f'Orca did not call "{WINDOW}" a frame at start: {said}')

    orca.after("Tab", f'"{BUTTON}" as a push button', contains_all(f"{BUTTON} push button"))
    orca.after("space", "the new row", contains_all(ANNOUNCEMENT))
    orca.after("Tab", "the list's name", contains_all(list_name))
    said = orca.after("Down", "the row's three texts", contains_all(*ENTRY))
    if any(BUTTON in line for line in said):
        raise Failure(f"Down on the list spoke of the button: {said}")
    orca.after("KP_Enter", "the cell's column header and place", contains_all(HEADERS[0], "row 1 of 1"))


def overrun(*_):
    raise Failure("the run took longer than 32 s")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--pid", type=int, required=True, help="the program's process id")
    parser.add_argument("--log", help="where Orca's debug log goes (default: the session's directory)")
    args = parser.parse_args()
    log = args.log or os.path.join(os.environ.get("PHONEBOOK_ATSPI_WORK") or tempfile.mkdtemp(), "orca.log")
    signal.signal(signal.SIGALRM, overrun)
    signal.alarm(32)
    with tempfile.TemporaryDirectory(prefix="orca-homes-") as homes:
        orca = Orca(args.pid, log, homes)
        try:
            run(orca)
        except Failure as failure:
            print(f"FAIL: {failure}", file=sys.stderr, flush=True)
            return 1
        finally:
            orca.stop()
    return 0


if __name__ == "__main__":
    sys.exit(main())
