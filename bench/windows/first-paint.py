#!/usr/bin/python3
"""Starts a Windows program under Wine, once, and prints "milliseconds kilobytes": the time from
the start until the first drawing inside the 240 by 165 rectangle centred on the screen, where
the program's window lies (the X server's damage reports for the whole screen), and the
program's peak resident memory by then.

    first-paint.py FOLDER PROGRAM.exe     (runs `wine PROGRAM.exe` in FOLDER)
"""
import subprocess
import sys
import time

from Xlib import display
from Xlib.ext import damage

WIDTH, HEIGHT = 240, 165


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
    left = (screen.screen().width_in_pixels - WIDTH) // 2
    top = (screen.screen().height_in_pixels - HEIGHT) // 2
    screen.damage_query_version()
    root.damage_create(damage.DamageReportRawRectangles)
    screen.sync()
    while screen.pending_events():
        screen.next_event()

    start = time.monotonic()
    process = subprocess.Popen(["wine", program], cwd=folder,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    painted = None
    deadline = start + 30
    try:
        while painted is None and time.monotonic() < deadline:
            if not screen.pending_events():
                time.sleep(0.001)
                continue
            event = screen.next_event()
            if event.type != screen.extension_event.DamageNotify:
                continue
            area = event.area
            inside = (area.x >= left and area.y >= top and
                      area.x + area.width <= left + WIDTH and
                      area.y + area.height <= top + HEIGHT)
            # The first drawing of the window's contents: its background or a control, inside it.
            if inside and area.width > 0 and area.height > 0:
                painted = time.monotonic()
        if painted is None:
            raise SystemExit("nothing was drawn in the window's place within 30 s")
        kilobytes = peak_kilobytes(process.pid)
        print(f"{(painted - start) * 1000:.1f} {kilobytes}")
    finally:
        process.kill()
        process.wait()


if __name__ == "__main__":
    main()
