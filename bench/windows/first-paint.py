#!/usr/bin/python3
"""Starts a Windows program under Wine, once, and prints "milliseconds kilobytes cpu": the time
from the start until the first drawing inside the 240 by 165 rectangle centred on the screen,
where the program's window lies (the X server's damage reports for the whole screen), the
program's peak resident memory by then, and the processor time (milliseconds, all its threads)
it had used by then, which wanders much less than the time with the machine's load (the
wineserver's share is not in it).

    first-paint.py FOLDER PROGRAM.exe     (runs `wine PROGRAM.exe` in FOLDER)
"""
import os
import subprocess
import sys
import time

from Xlib import display
from Xlib.ext import damage

WIDTH, HEIGHT = 240, 165
QUIET = 0.2  # seconds without any drawing on the screen before the start


def peak_kilobytes(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    return 0


def cpu_milliseconds(pid):
    total = 0
    for task in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{task}/schedstat") as stat:
                total += int(stat.read().split()[0])
        except (OSError, ValueError, IndexError):
            pass  # a thread that has just ended
    return total / 1e6


def main():
    folder, program = sys.argv[1], sys.argv[2]
    screen = display.Display()
    root = screen.screen().root
    left = (screen.screen().width_in_pixels - WIDTH) // 2
    top = (screen.screen().height_in_pixels - HEIGHT) // 2
    screen.damage_query_version()
    root.damage_create(damage.DamageReportRawRectangles)
    screen.sync()
    # The place must be quiet first: the X server may still be taking down the window of the
    # program measured before, and that drawing is no first paint of this one.
    quiet_since = time.monotonic()
    while time.monotonic() - quiet_since < QUIET:
        screen.sync()
        if screen.pending_events():
            screen.next_event()
            quiet_since = time.monotonic()
        else:
            time.sleep(0.005)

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
        cpu = cpu_milliseconds(process.pid)
        print(f"{(painted - start) * 1000:.1f} {kilobytes} {cpu:.1f}")
    finally:
        process.kill()
        process.wait()


if __name__ == "__main__":
    main()
