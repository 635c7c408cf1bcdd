#!/usr/bin/python3
"""Runs a command as a child subreaper: whatever it starts and leaves running, however deep, becomes the
command's own child when its parent ends, instead of going to init, so that the command can name and end it.

Usage: subreaper.py COMMAND [ARGUMENT...]
"""

import ctypes
import os
import sys

PR_SET_CHILD_SUBREAPER = 36

if len(sys.argv) < 2:
    sys.exit(__doc__.strip().splitlines()[-1])
libc = ctypes.CDLL(None, use_errno=True)
if libc.prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0) != 0:
    sys.exit(f"subreaper.py: prctl(PR_SET_CHILD_SUBREAPER): {os.strerror(ctypes.get_errno())}")
# The attribute survives exec, so the command itself is the subreaper.
os.execvp(sys.argv[1], sys.argv[1:])
