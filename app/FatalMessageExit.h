#pragma once

// Makes every fatal Qt message end the program with exit code 1 after it has said why on
// standard error, instead of Qt's abort. Without a display, or when the platform plugin cannot
// be loaded, Qt reports a fatal message while the application object is being built; the
// program's entry calls this first, before it constructs the application. When no display could
// be opened, the launcher says so in its own words, naming the display (DISPLAY, WAYLAND_DISPLAY)
// or saying that none is set, and naming Qt's Wayland platform plugin where a Wayland display was
// named and Qt lists no such plugin, instead of the toolkit's advice to reinstall; the toolkit's
// earlier warnings stay. Other messages go on to the message handler that was in place before.
void InstallFatalMessageExit();
