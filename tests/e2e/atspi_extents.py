#!/usr/bin/python3
"""Reads the boxes a screen reader gets for the list's cells through AT-SPI, before and after the rows scroll
up and sideways.

The program is FixtureWindow (40 top-level rows), its window narrowed so that the columns are wider than the
list. Ctrl+Down scrolls the rows up by one row (as far apart as two rows' boxes were), Ctrl+Right sideways by
20 px. Each cell's box must move by exactly that, keep its size, and span its column's header section.
Keys go through xdotool to the X display in DISPLAY.
Prints what it read; on the first mismatch prints "FAIL: ..." to stderr and exits 1.

Usage: atspi_extents.py --pid PID
"""

import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from atspi_walk import WAIT, WINDOW, Walker, expect, find, has_state, key, run_on_pid, say  # noqa: E402

import pyatspi  # noqa: E402

# Narrower than the three columns (470 px), so that the rows can scroll sideways.
NARROW = 300


def box(accessible):
    extents = accessible.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return (extents.x, extents.y, extents.width, extents.height)


def check(walker):
    app = walker.application()
    window = walker.wait_for(
        f'a window named "{WINDOW}"', lambda: next((w for w in app if w is not None and w.name == WINDOW), None)
    )
    walker.wait_for(f'"{WINDOW}" to become active', lambda: has_state(window, pyatspi.STATE_ACTIVE) or None)
    wid = subprocess.run(["xdotool", "getactivewindow"], capture_output=True, text=True, check=True,
                         timeout=WAIT).stdout.strip()
    subprocess.run(["xdotool", "windowsize", "--sync", wid, str(NARROW), "400"], check=True, timeout=WAIT)
    tree = find(window, lambda o: o.getRole() in (pyatspi.ROLE_TREE, pyatspi.ROLE_TABLE))
    expect(tree is not None, f'no tree or table in "{WINDOW}"')
    table = tree.queryTable()
    expect(tree.queryComponent().grabFocus(), "the list refused grabFocus")
    walker.wait_for("the list to be focused", lambda: has_state(tree, pyatspi.STATE_FOCUSED) or None)

    def boxes():
        return {(row, column): box(table.getAccessibleAt(row, column)) for row in (5, 6) for column in (0, 1, 2)}

    def header(column):
        return box(table.getColumnHeader(column))

    before = boxes()
    row_height = before[(6, 0)][1] - before[(5, 0)][1]
    expect(row_height > 0, f"row 6 is not below row 5: {before[(5, 0)]}, {before[(6, 0)]}")
    say(f"unscrolled: row 5 {[before[(5, c)] for c in range(3)]}, rows {row_height} px apart")
    # Ctrl+Down scrolls one row, Ctrl+Right 20 px.
    steps = (("up", ["ctrl+Down"] * 3, 0, 3 * row_height), ("sideways", ["ctrl+Right"] * 4, 80, 0),
             ("both", ["ctrl+Down", "ctrl+Right"], 20, row_height))
    for step, keys, dx, dy in steps:
        for name in keys:
            key(name)
        walker.wait_for(f"the cells' boxes to move ({step})", lambda: boxes() != before or None)
        walker.pump(0.3)
        now = boxes()
        say(f"scrolled {step} by {dx}, {dy}: row 5 {[now[(5, c)] for c in range(3)]}")
        for (row, column), (x, y, w, h) in before.items():
            expected = (x - dx, y - dy, w, h)
            expect(now[(row, column)] == expected,
                   f"scrolled {step}: row {row}, column {column} is at {now[(row, column)]}, expected {expected}")
        for column in range(3):
            hx, _, hw, _ = header(column)
            x, _, w, _ = now[(5, column)]
            expect((x, w) == (hx, hw), f"scrolled {step}: column {column}'s cells span {x}+{w}, its header {hx}+{hw}")
        before = now


if __name__ == "__main__":
    sys.exit(run_on_pid(__doc__, lambda pid: check(Walker(pid))))
