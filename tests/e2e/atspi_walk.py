#!/usr/bin/python3
"""Reads and drives the running phone book through AT-SPI, the way a screen reader does.

Presses "노드 추가" through its action, reads the list back through the Table interface, and follows
the keyboard focus (Tab between the list and the button, Down between rows) through focus events.
Prints what it read; on the first mismatch prints "FAIL: ..." to stderr and exits 1.
Keys go through xdotool to the X display in DISPLAY, so the window must be the active one there.

Usage: atspi_walk.py --pid PID [--presses N] [--expect-rows N]
"""

import argparse
import signal
import subprocess
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402
import pyatspi  # noqa: E402

WINDOW = "Form1"
BUTTON = "노드 추가"
HEADERS = ["이름", "전화번호", "성별"]
ENTRY = ["퀴마토", "02-1234-5678", "남자"]
# What announces a new row: its name, then its other columns after their captions.
ANNOUNCEMENT = f"{ENTRY[0]}, {HEADERS[1]}: {ENTRY[1]}, {HEADERS[2]}: {ENTRY[2]}"
# Long enough for a loaded CI machine, short enough that a missing reaction fails quickly.
WAIT = 5.0


class Failure(Exception):
    pass


def say(line):
    print(line, flush=True)


def alive(pid):
    # The program is our parent's child: once dead it stays a zombie until reaped, so kill(pid, 0) lies.
    try:
        with open(f"/proc/{pid}/stat") as stat:
            return stat.read().rsplit(")", 1)[1].split()[0] != "Z"
    except OSError:
        return False


class Walker:
    def __init__(self, pid):
        self.pid = pid
        self.events = []
        self.context = GLib.MainContext.default()

    def pump(self, seconds):
        """Lets pending events arrive for about `seconds`."""
        end = time.monotonic() + seconds
        while True:
            while self.context.iteration(False):
                pass
            if time.monotonic() >= end:
                return
            time.sleep(0.01)

    def wait_for(self, what, probe, timeout=WAIT):
        """Polls probe() (which may read events) until it returns something other than None."""
        end = time.monotonic() + timeout
        while True:
            self.pump(0)
            result = probe()
            if result is not None:
                return result
            if not alive(self.pid):
                raise Failure(f"the program exited while waiting for {what}")
            if time.monotonic() >= end:
                raise Failure(f"waited {timeout:g} s in vain for {what}")
            time.sleep(0.02)

    def focus_after(self, what, action, wanted):
        """Runs action() and waits for a gained-focus event whose source satisfies wanted(source)."""
        self.pump(0.05)
        self.events.clear()
        action()
        seen = []

        def probe():
            while self.events:
                event = self.events.pop(0)
                if event.detail1 != 1:
                    continue
                seen.append(describe(event.source))
                if wanted(event.source):
                    return event.source
            return None

        try:
            return self.wait_for(what, probe)
        except Failure as failure:
            raise Failure(f"{failure}; focus went to: {', '.join(seen) or 'nothing'}") from None

    def application(self):
        # The registry daemon starts on demand and, on a loaded machine, may answer its first calls (the
        # desktop, then its list of applications) later than any call is otherwise allowed to take; a
        # desktop read before it answers stays empty.
        pyatspi.setTimeout(20000, 20000)
        desktop = pyatspi.Registry.getDesktop(0)
        # A cached state is refreshed only by the events this client listens to, so "active" once read
        # as unset would stay unset: every read goes to the program instead.
        desktop.setCacheMask(Atspi.Cache.NONE)

        def probe():
            for app in desktop:
                if app is not None and app.get_process_id() == self.pid:
                    return app
            return None

        app = self.wait_for(f"an application with pid {self.pid} on the accessibility bus", probe, 20)
        pyatspi.setTimeout(3000, 10000)
        # A listener registered before the registry daemon runs is lost without a word; the application
        # is listed only once the registry runs.
        pyatspi.Registry.registerEventListener(self.events.append, "object:state-changed:focused")
        return app


def describe(accessible):
    try:
        return f'{accessible.getRoleName()} "{accessible.name}"'
    except Exception as error:  # a source may be gone by the time it is read
        return f"<unreadable: {error}>"


def has_state(accessible, state):
    return accessible.getState().contains(state)


def find(root, wanted):
    """Depth-first search; cells are the table's business, so tables are not entered."""
    if wanted(root):
        return root
    if root.getRole() in (pyatspi.ROLE_TREE, pyatspi.ROLE_TABLE, pyatspi.ROLE_TREE_TABLE):
        return None
    for child in root:
        if child is not None:
            found = find(child, wanted)
            if found is not None:
                return found
    return None


def expect(condition, message):
    if not condition:
        raise Failure(message)


def key(name):
    subprocess.run(["xdotool", "key", name], check=True, timeout=WAIT)


def walk(walker, presses, expect_rows):
    app = walker.application()
    say(f'application "{app.name}" (pid {walker.pid})')

    window = walker.wait_for(
        f'a window named "{WINDOW}"',
        lambda: next((w for w in app if w is not None and w.name == WINDOW), None),
    )
    say(f"  window: {describe(window)}")
    # Keys typed below reach only the active window.
    walker.wait_for(
        f'"{WINDOW}" to become the active window', lambda: has_state(window, pyatspi.STATE_ACTIVE) or None
    )

    button = find(window, lambda o: o.getRole() == pyatspi.ROLE_PUSH_BUTTON and o.name == BUTTON)
    expect(button is not None, f'no push button named "{BUTTON}" in "{WINDOW}"')
    action = button.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    say(f"  button: {describe(button)}, actions {names}")

    tree = find(window, lambda o: o.getRole() in (pyatspi.ROLE_TREE, pyatspi.ROLE_TABLE))
    expect(tree is not None, f'no tree or table in "{WINDOW}"')
    table = tree.queryTable()
    say(f"  list: {describe(tree)}, {table.nRows} rows x {table.nColumns} columns")
    expect(table.nRows == 0, f"the list starts with {table.nRows} rows, expected none")

    # A press is an animated click that lands about 100 ms later, and presses closer than that merge:
    # waiting for each one's row keeps them apart and shows a lost or doubled press.
    for press in range(1, presses + 1):
        expect(action.doAction(0), f'press {press}: "{names[0]}" was refused')
        rows = walker.wait_for(
            f"row {press} after press {press}", lambda: table.nRows if table.nRows >= press else None
        )
        expect(rows == press, f"press {press}: the list has {rows} rows, expected {press}")
        say(f'  doAction(0) "{names[0]}" #{press} -> {rows} rows')
    expect(table.nRows == expect_rows, f"the list reports {table.nRows} rows, expected {expect_rows}")
    columns = table.nColumns
    expect(columns == len(HEADERS), f"the list reports {columns} columns, expected {len(HEADERS)}")

    headers = [table.getColumnHeader(c).name for c in range(table.nColumns)]
    say(f"  columns: {' | '.join(headers)}")
    expect(headers == HEADERS, f"column headers {headers}, expected {HEADERS}")
    for row in range(table.nRows):
        cells = [table.getAccessibleAt(row, c).name for c in range(table.nColumns)]
        say(f"  row {row}: {' | '.join(cells)}")
        expect(cells == ENTRY, f"row {row} reads {cells}, expected {ENTRY}")

    say("focus:")
    expect(tree.queryComponent().grabFocus(), "the list refused grabFocus")
    walker.wait_for("the list to be focused", lambda: has_state(tree, pyatspi.STATE_FOCUSED) or None)
    say(f"  grabFocus on the list -> {describe(tree)} focused")

    def is_button(source):
        return source.getRole() == pyatspi.ROLE_PUSH_BUTTON and source.name == BUTTON

    def is_list(source):
        return source.getRole() == tree.getRole()

    for step, wanted, owner in (("Tab", is_button, button), ("Tab", is_list, tree)):
        source = walker.focus_after(f"focus on {describe(owner)} after {step}", lambda: key(step), wanted)
        expect(has_state(owner, pyatspi.STATE_FOCUSED), f"{describe(owner)} announced focus but lacks it")
        other = tree if owner is button else button
        expect(not has_state(other, pyatspi.STATE_FOCUSED), f"{describe(other)} still focused after {step}")
        say(f"  {step} -> focus event from {describe(source)}")

    # The list starts without a focused row: the first Down focuses row 0, the second moves on to row 1.
    for row in range(min(2, table.nRows)):

        def is_cell(source, row=row):
            return (
                source.getRole() == pyatspi.ROLE_TABLE_CELL
                and source.getIndexInParent() >= 0
                and table.getRowAtIndex(source.getIndexInParent()) == row
            )

        cell = walker.focus_after(f"focus on a cell of row {row} after Down", lambda: key("Down"), is_cell)
        expect(cell.name == ENTRY[0], f'the focused cell of row {row} reads "{cell.name}", not "{ENTRY[0]}"')
        expect(has_state(cell, pyatspi.STATE_FOCUSED), f"the cell of row {row} announced focus but lacks it")
        say(f"  Down -> focus event from {describe(cell)}, row {row}")


def run_client(body, seconds=30):
    """Runs body() within `seconds` and turns a failure into "FAIL: ..." and exit status 1."""

    def overrun(*_):
        raise Failure(f"the run took longer than {seconds} s")

    # Each wait and each bus call (3 s) has its own bound; this one bounds them all together.
    signal.signal(signal.SIGALRM, overrun)
    signal.alarm(seconds)
    pyatspi.setTimeout(3000, 10000)
    try:
        body()
    except Failure as failure:
        print(f"FAIL: {failure}", file=sys.stderr, flush=True)
        return 1
    except GLib.Error as error:
        print(f"FAIL: AT-SPI call failed: {error.message}", file=sys.stderr, flush=True)
        return 1
    return 0


def run_on_pid(doc, body):
    """The main of a client that takes only --pid: runs body(pid) through run_client."""
    parser = argparse.ArgumentParser(description=doc.splitlines()[0])
    parser.add_argument("--pid", type=int, required=True, help="the program's process id")
    args = parser.parse_args()
    return run_client(lambda: body(args.pid))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--pid", type=int, required=True, help="the program's process id")
    parser.add_argument("--presses", type=int, default=3, help="how often to press the button")
    parser.add_argument("--expect-rows", type=int, help="rows the list must report (default: --presses)")
    args = parser.parse_args()
    rows = args.presses if args.expect_rows is None else args.expect_rows
    return run_client(lambda: walk(Walker(args.pid), args.presses, rows))


if __name__ == "__main__":
    sys.exit(main())
