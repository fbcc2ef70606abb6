#pragma once

// The system's part of the settings file's cases that both test programs run
// (tests/launch/SharedSettingsFileTest.cpp): what each case sets up differs between Linux
// (tests/support/posix/) and Windows (tests/support/windows/), what it expects does not.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// Something held until the last copy of it goes: another program's hold on a file, a setting.
using Held = std::shared_ptr<void>;

// One way for another program to hold launcher.ini while the launcher loads and saves it.
struct HoldCase {
    std::string name;
    std::function<Held(const std::filesystem::path& file)> hold;
    int loadError; // 0 where the hold still lets others read the file
};

// This system's ways: locks on Linux, share modes on Windows.
std::vector<HoldCase> SystemHoldCases();

// Makes the file read-only as the player would: its permission bits without write on Linux, the
// read-only attribute on Windows. IsReadOnly tells whether it still is.
void MakeReadOnly(const std::filesystem::path& file);
bool IsReadOnly(const std::filesystem::path& file);

// Gives the file what a replacement keeps of it: the permission bits 0640 on Linux, the hidden
// attribute on Windows. HasWhatIsKept tells whether it has that.
void GiveWhatIsKept(const std::filesystem::path& file);
bool HasWhatIsKept(const std::filesystem::path& file);

// Makes the file `size` bytes long without taking that room on the disk.
void GrowSparse(const std::filesystem::path& file, std::uint64_t size);

// Puts the player's copies of game folders' files below `folder` until the result goes:
// XDG_CONFIG_HOME on Linux, LOCALAPPDATA on Windows.
Held PlayerCopiesBelow(const std::filesystem::path& folder);
