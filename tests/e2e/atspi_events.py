#!/usr/bin/python3
"""Checks what a screen reader is told by the running phone book, as events and states on AT-SPI.

Listens the way a reader does and drives the window with keys (xdotool): the window is one frame, active
when it is, holding a panel (never a window) with the button; Tab to the button focuses it; a press
(Space) tells the list that a row was inserted, raises the list's notification of the new row and grows
the row count; Tab back and Down focus and select the first row's cell. Prints the events it saw; on the
first mismatch prints "FAIL: ..." to stderr and exits 1.

Usage: atspi_events.py --pid PID
"""

import os
import subprocess
import sys

sys.dont_write_bytecode = True  # nothing of the run is left in the checkout
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from atspi_walk import (  # noqa: E402
    ANNOUNCEMENT,
    BUTTON,
    ENTRY,
    HEADERS,
    WAIT,
    WINDOW,
    Failure,
    Walker,
    describe,
    expect,
    find,
    has_state,
    key,
    run_on_pid,
    say,
)
import pyatspi  # noqa: E402

EVENTS = [
    "object:state-changed:focused",
    "object:state-changed:active",
    "object:state-changed:selected",
    "object:state-changed:showing",
    "object:row-inserted",
    "object:children-changed",
    "object:selection-changed",
    "object:model-changed",
    "window:activate",
    "window:deactivate",
    "focus:",
]


class Listener(Walker):
    """A walker that keeps every event of the kinds above."""

    def application(self):
        app = super().application()
        for kind in EVENTS:
            pyatspi.Registry.registerEventListener(self.events.append, kind)
        return app

    def after(self, what, action, wanted, timeout=WAIT):
        """Runs action(), then waits until every predicate in `wanted` has matched one event."""
        self.pump(0.1)
        self.events.clear()
        action()
        seen = []
        missing = list(wanted)

        def probe():
            while self.events:
                event = self.events.pop(0)
                line = f"{event.type} ({event.detail1}, {event.detail2}) from {describe(event.source)}"
                seen.append(line)
                for predicate in list(missing):
                    if predicate(event):
                        missing.remove(predicate)
            return True if not missing else None

        try:
            self.wait_for(what, probe, timeout)
        except Failure as failure:
            raise Failure(f"{failure}; events: {'; '.join(seen) or 'none'}") from None
        finally:
            for line in seen:
                say(f"    {line}")


def frames_in(root):
    """Every object of role frame under root, root included; cells are not entered."""
    found = []
    find(root, lambda o: found.append(o) if o.getRole() == pyatspi.ROLE_FRAME else False)
    return found


def is_event(kind, source_wanted, detail1=None):
    def predicate(event):
        if not event.type.startswith(kind) or (detail1 is not None and event.detail1 != detail1):
            return False
        try:
            return source_wanted(event.source)
        except Exception:  # the source may be gone
            return False

    return predicate


def check(walker):
    app = walker.application()
    window = walker.wait_for(
        f'a window named "{WINDOW}"', lambda: next((w for w in app if w is not None and w.name == WINDOW), None)
    )
    say(f"window: {describe(window)}")
    expect(window.getRole() == pyatspi.ROLE_FRAME, f"the window is a {window.getRoleName()}, not a frame")
    frames = frames_in(window)
    expect(frames == [window], f"frames inside the window: {[describe(f) for f in frames[1:]]}")
    walker.wait_for(f'"{WINDOW}" to be active', lambda: has_state(window, pyatspi.STATE_ACTIVE) or None)

    button = find(window, lambda o: o.getRole() == pyatspi.ROLE_PUSH_BUTTON and o.name == BUTTON)
    expect(button is not None, f'no push button named "{BUTTON}"')
    strip = button.parent
    expect(strip.getRole() == pyatspi.ROLE_PANEL, f"the button sits on a {strip.getRoleName()}, not a panel")
    say(f"button: {describe(button)} on {describe(strip)}")

    tree = find(window, lambda o: o.getRole() in (pyatspi.ROLE_TREE, pyatspi.ROLE_TREE_TABLE, pyatspi.ROLE_TABLE))
    expect(tree is not None, "no list")
    table = tree.queryTable()
    expect(tree.name == ", ".join(HEADERS), f'the list is named "{tree.name}"')
    say(f"list: {describe(tree)}, {table.nRows} rows, interfaces {pyatspi.listInterfaces(tree)}")
    expect(has_state(tree, pyatspi.STATE_FOCUSED), "the list lacks the focus at start")

    # Leaving the window and coming back: it says so both times.
    wid = subprocess.run(
        ["xdotool", "search", "--onlyvisible", "--name", f"^{WINDOW}$"],
        check=True, capture_output=True, text=True, timeout=WAIT,
    ).stdout.split()[0]
    is_window = lambda source: source == window  # noqa: E731
    walker.after(
        "the window to report itself inactive when minimised",
        lambda: subprocess.run(["xdotool", "windowminimize", wid], check=True, timeout=WAIT),
        [is_event("object:state-changed:active", is_window, 0), is_event("window:deactivate", is_window)],
    )
    expect(not has_state(window, pyatspi.STATE_ACTIVE), "the minimised window still reads as active")
    walker.after(
        "the window to report itself active again",
        lambda: subprocess.run(["xdotool", "windowactivate", "--sync", wid], check=True, timeout=WAIT),
        [is_event("object:state-changed:active", is_window, 1), is_event("window:activate", is_window)],
    )
    say("window: inactive when minimised, active again")

    is_button = lambda source: source == button  # noqa: E731
    walker.after("focus on the button after Tab", lambda: key("Tab"), [is_event("object:state-changed:focused", is_button, 1)])
    expect(has_state(button, pyatspi.STATE_FOCUSED), "the button announced focus but lacks it")

    is_tree = lambda source: source == tree  # noqa: E731

    def is_notice_of_entry(source):
        return source.getRole() == pyatspi.ROLE_NOTIFICATION and source.name == ANNOUNCEMENT

    walker.after(
        "a row inserted after Space on the button",
        lambda: key("space"),
        [
            is_event("object:children-changed:add", is_tree),
            is_event("object:state-changed:showing", is_notice_of_entry, 1),
        ],
    )
    expect(table.nRows == 1, f"the list has {table.nRows} rows after one press")
    cells = [table.getAccessibleAt(0, c).name for c in range(table.nColumns)]
    expect(cells == ENTRY, f"the new row reads {cells}")
    say(f"press: 1 row, reading {cells}")

    def is_cell_of_row(row):
        return lambda source: (
            source.getRole() == pyatspi.ROLE_TABLE_CELL
            and table.getRowAtIndex(source.getIndexInParent()) == row
            and table.getColumnAtIndex(source.getIndexInParent()) == 0
        )

    walker.after("focus on the list after Tab", lambda: key("Tab"), [is_event("object:state-changed:focused", is_tree, 1)])
    walker.after(
        "focus and selection on row 0 after Down",
        lambda: key("Down"),
        [
            is_event("object:state-changed:focused", is_cell_of_row(0), 1),
            is_event("object:state-changed:selected", is_cell_of_row(0), 1),
        ],
    )
    expect(table.nSelectedRows == 1 and table.isRowSelected(0), "row 0 is not the selected row")
    say("Down: row 0 focused and selected")


if __name__ == "__main__":
    sys.exit(run_on_pid(__doc__, lambda pid: check(Listener(pid))))
