#pragma once

// Makes every fatal Qt message end the program with exit code 1 after it has said why on
// standard error, instead of Qt's abort. Without a display, or when the platform plugin cannot
// be loaded, Qt reports a fatal message while the application object is being built; the
// program's entry calls this first, before it constructs the application. Other messages go on
// to the message handler that was in place before.
void InstallFatalMessageExit();
