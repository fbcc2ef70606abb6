#pragma once

#include "tests/support/Files.h"
#include "tests/support/MemoryPasswordStore.h"
#include "tests/support/TemporaryDirectory.h"
#include "window/Unit1.h"

#include <optional>
#include <string>

// The game folder of a test window: a temporary folder made the current directory, so that the
// window's launcher.ini is the test's own, and a password store in memory.
struct TestGameFolder {
    explicit TestGameFolder(const std::optional<std::string>& launcherIni) {
        folder.WorkingIn();
        if (launcherIni)
            WriteBytes(folder / "launcher.ini", *launcherIni);
    }
    TemporaryDirectory folder;
    MemoryPasswordStore passwords;
};

// The launcher window as a test builds it: in a game folder of its own, which exists (with the
// given launcher.ini, if any) before the window loads its settings, and outlives the window.
class TestForm : public TestGameFolder, public TForm1 {
public:
    explicit TestForm(const std::optional<std::string>& launcherIni = std::nullopt)
        : TestGameFolder(launcherIni), TForm1(passwords) {}
};
