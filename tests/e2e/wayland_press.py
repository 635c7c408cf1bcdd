#!/usr/bin/python3
"""Presses "노드 추가" of the running phone book through AT-SPI, where no keyboard or pointer exists.

A compositor without input devices gives no window the focus, so nothing here waits for an active
window or sends keys: each press is the button's action, and the list must report one more row after it.
Prints the rows after each press; on a mismatch prints "FAIL: ..." to stderr and exits 1.

Usage: wayland_press.py --pid PID [--presses N]
"""

import argparse
import os
import sys

sys.dont_write_bytecode = True  # nothing of the run is left in the checkout
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import pyatspi  # noqa: E402
from atspi_walk import BUTTON, ENTRY, WINDOW, Walker, expect, find, run_client, say  # noqa: E402


def press(walker, presses):
    app = walker.application()
    window = walker.wait_for(
        f'a window named "{WINDOW}"', lambda: next((w for w in app if w is not None and w.name == WINDOW), None)
    )
    button = find(window, lambda o: o.getRole() == pyatspi.ROLE_PUSH_BUTTON and o.name == BUTTON)
    expect(button is not None, f'no push button named "{BUTTON}" in "{WINDOW}"')
    tree = find(window, lambda o: o.getRole() in (pyatspi.ROLE_TREE, pyatspi.ROLE_TABLE))
    expect(tree is not None, f'no tree or table in "{WINDOW}"')
    table = tree.queryTable()
    action = button.queryAction()
    for number in range(1, presses + 1):
        expect(action.doAction(0), f"press {number} was refused")
        # Presses closer than an animated click merge: each waits for its row.
        rows = walker.wait_for(f"row {number}", lambda: table.nRows if table.nRows >= number else None)
        expect(rows == number, f"press {number}: the list has {rows} rows, expected {number}")
        cells = [table.getAccessibleAt(rows - 1, c).name for c in range(table.nColumns)]
        expect(cells == ENTRY, f"row {rows} reads {cells}, expected {ENTRY}")
        say(f"press {number} -> {rows} rows, the last reads {' | '.join(cells)}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--pid", type=int, required=True, help="the program's process id")
    parser.add_argument("--presses", type=int, default=3, help="how often to press the button")
    args = parser.parse_args()
    return run_client(lambda: press(Walker(args.pid), args.presses), seconds=50)


if __name__ == "__main__":
    sys.exit(main())
