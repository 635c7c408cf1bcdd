#!/usr/bin/env python3
"""Checks the manifest the Windows executable carries (resource 1 of type 24, the one the system reads when
it starts the program): the common controls of version 6, for the system's visual styles, of any architecture
(the 32-bit and the 64-bit executable carry the same manifest, and a 64-bit program that asks for the x86
controls does not start), and per-monitor
DPI awareness, version 2, with the older declaration that falls back to system awareness.
Usage: check_manifest.py <program.exe>   (needs wrestool from icoutils)"""
import subprocess
import sys
import xml.etree.ElementTree as ElementTree

ASM1 = "{urn:schemas-microsoft-com:asm.v1}"
ASM3 = "{urn:schemas-microsoft-com:asm.v3}"
WS2005 = "{http://schemas.microsoft.com/SMI/2005/WindowsSettings}"
WS2016 = "{http://schemas.microsoft.com/SMI/2016/WindowsSettings}"


def main(exe):
    raw = subprocess.run(["wrestool", "-x", "--raw", "--type=24", "--name=1", exe],
                         check=True, capture_output=True).stdout
    if not raw:
        sys.exit(f"FAIL: {exe} carries no manifest (resource 1 of type 24)")
    root = ElementTree.fromstring(raw)
    problems = []
    controls = [identity for identity in root.iter(ASM1 + "assemblyIdentity")
                if identity.get("name") == "Microsoft.Windows.Common-Controls"]
    if not any(c.get("version") == "6.0.0.0" and c.get("processorArchitecture") == "*"
               and c.get("publicKeyToken") == "6595b64144ccf1df" for c in controls):
        problems.append("no dependency on the common controls 6.0.0.0 for any architecture (\"*\")")
    settings = root.find(f"{ASM3}application/{ASM3}windowsSettings")
    awareness = settings.find(WS2016 + "dpiAwareness") if settings is not None else None
    aware = settings.find(WS2005 + "dpiAware") if settings is not None else None
    first = (awareness.text or "").split(",")[0].strip().lower() if awareness is not None else ""
    if first != "permonitorv2":
        problems.append(f"dpiAwareness does not begin with PerMonitorV2 ({first or 'missing'})")
    if aware is None or (aware.text or "").strip().lower() != "true/pm":
        problems.append("dpiAware is not true/pm (per monitor on 8.1, system aware before)")
    for problem in problems:
        print("FAIL: " + problem)
    if problems:
        sys.exit(1)
    print("OK: common controls 6, per-monitor DPI aware v2, system aware where that is unknown")


if __name__ == "__main__":
    main(sys.argv[1])
