#!/usr/bin/python3
"""Expands and collapses nested rows by key and reads each row's state back through AT-SPI.

The program is FixtureWindow: the phone book's window whose list holds the behaviour table's fixture,
40 top-level rows, the second of which ("Item 1") has three children, the first of them ("Item 2") two.
Right and Left on the focused row expand and collapse it; then the main column's cell must read
expandable and expanded, or collapsed, the rows below must move, and the reader's toggle action must
do what the key did; a row the reader selects must read selected. Keys go through xdotool to the X display
in DISPLAY.
Prints what it read; on the first mismatch prints "FAIL: ..." to stderr and exits 1.

Usage: atspi_tree.py --pid PID
"""

import os
import sys

sys.dont_write_bytecode = True  # nothing of the run is left in the checkout
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from atspi_walk import WINDOW, Walker, describe, expect, find, has_state, key, run_on_pid, say  # noqa: E402

import pyatspi  # noqa: E402

ROOTS = 40
CHILDREN = 3


def state_of(cell):
    """What a reader says of a row's expansion: "expanded", "collapsed" or "leaf"."""
    expandable = has_state(cell, pyatspi.STATE_EXPANDABLE)
    expanded = has_state(cell, pyatspi.STATE_EXPANDED)
    collapsed = has_state(cell, pyatspi.STATE_COLLAPSED)
    expect(not (expanded and collapsed), f"{describe(cell)} reads both expanded and collapsed")
    if not expandable:
        expect(not expanded and not collapsed, f"{describe(cell)} is not expandable but reads {expanded=}")
        return "leaf"
    expect(expanded or collapsed, f"{describe(cell)} is expandable but neither expanded nor collapsed")
    return "expanded" if expanded else "collapsed"


def check(walker):
    app = walker.application()
    window = walker.wait_for(
        f'a window named "{WINDOW}"', lambda: next((w for w in app if w is not None and w.name == WINDOW), None)
    )
    walker.wait_for(f'"{WINDOW}" to become active', lambda: has_state(window, pyatspi.STATE_ACTIVE) or None)
    tree = find(window, lambda o: o.getRole() in (pyatspi.ROLE_TREE, pyatspi.ROLE_TABLE))
    expect(tree is not None, f'no tree or table in "{WINDOW}"')
    table = tree.queryTable()
    expect(table.nRows == ROOTS, f"the list has {table.nRows} rows, expected {ROOTS}")
    expect(tree.queryComponent().grabFocus(), "the list refused grabFocus")
    walker.wait_for("the list to be focused", lambda: has_state(tree, pyatspi.STATE_FOCUSED) or None)

    def cell(row, column=0):
        return table.getAccessibleAt(row, column)

    # The first Down focuses row 0, the second row 1, the one with children.
    for row in (0, 1):
        walker.focus_after(
            f"focus on row {row}", lambda: key("Down"), lambda s, row=row: s.name == f"Item {row}"
        )
    expect(cell(1).name == "Item 1", f'row 1 reads "{cell(1).name}"')
    expect(state_of(cell(0)) == "leaf", f"row 0 reads {state_of(cell(0))}, expected a leaf")
    expect(state_of(cell(1)) == "collapsed", f"row 1 reads {state_of(cell(1))} before Right")
    expect(state_of(cell(1, 1)) == "leaf", "the expanded state shows on another column than the main one")
    say(f"start: row 1 {describe(cell(1))} {state_of(cell(1))}")

    def after_key(name, rows, state):
        key(name)
        walker.wait_for(f"{rows} rows after {name}", lambda: True if table.nRows == rows else None)
        now = state_of(cell(1))
        expect(now == state, f"row 1 reads {now} after {name}, expected {state}")
        expect(has_state(cell(1), pyatspi.STATE_FOCUSED), f"row 1 lost the focus after {name}")
        say(f"{name}: {table.nRows} rows, row 1 {now}")

    after_key("Right", ROOTS + CHILDREN, "expanded")
    expect(cell(2).name == "Item 2", f'the first child reads "{cell(2).name}"')
    expect(state_of(cell(2)) == "collapsed", f"the first child reads {state_of(cell(2))}, expected collapsed")
    after_key("Left", ROOTS, "collapsed")
    after_key("KP_Add", ROOTS + CHILDREN, "expanded")
    after_key("KP_Subtract", ROOTS, "collapsed")

    # A reader's own way: the main column's cell toggles through its action, as the key does.
    action = cell(1).queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    expect("Toggle" in names, f"row 1's actions are {names}, without Toggle")
    expect(action.doAction(names.index("Toggle")), "toggle was refused")
    walker.wait_for("the rows after toggle", lambda: True if table.nRows == ROOTS + CHILDREN else None)
    expect(state_of(cell(1)) == "expanded", f"row 1 reads {state_of(cell(1))} after toggle")
    say(f"toggle action: {table.nRows} rows, row 1 {state_of(cell(1))}")

    # A reader selects a row of its own: the row reads selected, and the one selected before does not; a row
    # past the end is refused.
    expect(table.isRowSelected(1), "row 1, focused, is not selected")
    expect(table.addRowSelection(5), "selecting row 5 was refused")
    walker.wait_for("row 5 to read selected", lambda: True if table.isRowSelected(5) else None)
    expect(has_state(cell(5, 2), pyatspi.STATE_SELECTED), "row 5's last cell does not read selected")
    expect(not table.isRowSelected(1), "row 1 still reads selected")
    expect(not table.addRowSelection(table.nRows), "a row past the end was selected")
    say(f"selected by the reader: row 5, rows {[r for r in range(8) if table.isRowSelected(r)]}")


if __name__ == "__main__":
    sys.exit(run_on_pid(__doc__, lambda pid: check(Walker(pid))))
