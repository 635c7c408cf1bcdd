#!/usr/bin/env python3
"""Checks the rights an executable's manifest asks the system for (requestedExecutionLevel of resource 1 of
type 24): highestAvailable lets a standard user run the installer without an administrator, and has an
administrator asked to elevate.
Usage: check_execution_level.py <program.exe> <level>   (needs wrestool from icoutils)"""
import subprocess
import sys
import xml.etree.ElementTree as ElementTree


def main(exe, expected):
    raw = subprocess.run(["wrestool", "-x", "--raw", "--type=24", "--name=1", exe],
                         check=True, capture_output=True).stdout
    if not raw:
        sys.exit(f"FAIL: {exe} carries no manifest (resource 1 of type 24)")
    levels = [element.get("level") for element in ElementTree.fromstring(raw).iter()
              if element.tag.endswith("}requestedExecutionLevel")]
    if levels != [expected]:
        sys.exit(f"FAIL: {exe} asks for {levels or 'no execution level'}, not {expected}")
    print(f"OK: {exe} asks for {expected}")


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
