#!/usr/bin/python3
"""Starts a Windows program under Wine, once, and prints "milliseconds kilobytes": the time from
the start until its first 240 by 165 window has content drawn into it (the X server's first
damage report for it after it is mapped), and the program's peak resident memory by then.

    first-paint.py FOLDER PROGRAM.exe     (runs `wine PROGRAM.exe` in FOLDER)
"""
import os
import subprocess
import sys
import time

from Xlib import X, display
from Xlib.ext import damage


def peak_kilobytes(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    return 0


def main():
    folder, program = sys.argv[1], sys.argv[2]
    screen = display.Display()
    root = screen.screen().root
    root.change_attributes(event_mask=X.SubstructureNotifyMask)
    screen.sync()

    start = time.monotonic()
    process = subprocess.Popen(["wine", program], cwd=folder,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    watched = {}
    painted = None
    deadline = start + 30
    try:
        while painted is None and time.monotonic() < deadline:
            if not screen.pending_events():
                time.sleep(0.001)
                continue
            event = screen.next_event()
            if event.type == X.CreateNotify:
                # Every new window is watched from its creation, so no drawing goes unseen.
                watched[event.window.id] = event.window.damage_create(
                    damage.DamageReportNonEmpty)
                screen.sync()
            elif event.type == screen.extension_event.DamageNotify:
                try:
                    geometry = event.drawable.get_geometry()
                    attributes = event.drawable.get_attributes()
                except Exception:  # the window is gone already
                    continue
                if (geometry.width, geometry.height) == (240, 165) and \
                        attributes.map_state == X.IsViewable:
                    painted = time.monotonic()
                else:
                    event.damage.subtract(0, 0)
        if painted is None:
            raise SystemExit("no 240 by 165 window was painted within 30 s")
        kilobytes = peak_kilobytes(process.pid)
        print(f"{(painted - start) * 1000:.1f} {kilobytes}")
    finally:
        process.kill()
        process.wait()


if __name__ == "__main__":
    main()
