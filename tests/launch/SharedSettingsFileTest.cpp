// The settings file's failures that hold on every system, one table that both test programs run:
// what each case sets up is the system's own (tests/support/SystemFileFixture.h), what the load
// and the save do then is the same on Linux and on Windows.

#include "launch/EInOutError.h"
#include "launch/SettingsFile.h"
#include "launch/SettingsPlace.h"
#include "tests/support/ErrorCode.h"
#include "tests/support/Files.h"
#include "tests/support/MemoryPasswordStore.h"
#include "tests/support/RunOnSettings.h"
#include "tests/support/SystemFileFixture.h"
#include "tests/support/TemporaryDirectory.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {
const std::string kFileBefore = "5\r\n0\r\n3\r\n8\r\nOld Server\r\n\r\n";
const std::string kFileSaved = "2\r\n1\r\n2\r\n4\r\nNew Server\r\n\r\n";
const std::string kDefaultName = "My Quorbel Server";
// A line beyond the reader's bound: the load stops there, naming it.
const std::string kLongLineFile =
    "5\r\n0\r\n3\r\n8\r\n" + std::string(200 * 1024, 'n') + "\r\nhand\r\n";
// launcher.ini's place after the saves holds a folder, not a file.
const std::string kStillAFolder = "(a folder)";

LaunchSettings SettingsToSave() {
    LaunchSettings settings;
    settings.serverName = "New Server";
    settings.serverPassword = "new password";
    return settings;
}

struct SettingsFileRow {
    std::string name;
    // Puts launcher.ini, and what lies beside it, into the current folder; gives what another
    // program holds until it lets go (nothing for most cases).
    std::function<Held()> arrange;
    int loadError;
    std::string loadedPlayers; // the players text and the server name that the load gives
    std::string loadedName;
    int saveError;                     // of the close, and of the next, which the failure allows
    std::string fileAfter;             // launcher.ini's bytes after the saves
    std::set<std::string> beside = {}; // what stays beside it
    bool (*keeps)(const fs::path& file) = nullptr; // what else the file still has after the saves
};

void PrintTo(const SettingsFileRow& c, std::ostream* out) {
    *out << c.name;
}

Held WriteLauncherIni(const std::string& bytes) {
    WriteBytes("launcher.ini", bytes);
    return nullptr;
}

// Look-alikes of the new files that a save writes beside launcher.ini, which a sweep never takes.
const std::set<std::string> kLookAlikes = {"launcher.ini.bak",       ".launcher.ini.bak",
                                           ".launcher.ini.0aB1c2D",  ".launcher.ini.0aB1c2D3x",
                                           ".launcher.ini.0aB1-2D3", "launcher.ini.abcdefgh",
                                           ".other.ini.0aB1c2D3"};

std::vector<SettingsFileRow> SettingsFileRows() {
    std::vector<SettingsFileRow> cases{
        {"FolderOfThatNameIsNoFileButCannotBeWritten",
         [] {
             fs::create_directory("launcher.ini");
             return nullptr;
         },
         0, "4", kDefaultName, 5, kStillAFolder},
        {"ReadOnlyFileLoadsButIsNeverReplaced",
         [] {
             WriteLauncherIni(kFileBefore);
             MakeReadOnly("launcher.ini");
             return nullptr;
         },
         0,
         "8",
         "Old Server",
         5,
         kFileBefore,
         {},
         IsReadOnly},
        // The line before it has taken effect; the close cannot find the sixth line behind it and
        // fails with the same error, so the file stays as it is.
        {"LineBeyondTheBoundKeepsTheFile", [] { return WriteLauncherIni(kLongLineFile); },
         EInOutError::kUnreadableLine, "8", kDefaultName, EInOutError::kUnreadableLine,
         kLongLineFile},
        // Larger than memory, most of it after the sixth line, taking no disk.
        {"HugeFileIsReadNoFurtherThanItsSixLines",
         [] {
             WriteLauncherIni("5\r\n0\r\n3\r\n8\r\nName\r\n\r\n");
             GrowSparse("launcher.ini", std::uint64_t{3} << 30);
             return nullptr;
         },
         0, "8", "Name", 0, kFileSaved},
        {"WhatTheOldFileKeepsIsKept",
         [] {
             WriteLauncherIni(kFileBefore);
             GiveWhatIsKept("launcher.ini");
             return nullptr;
         },
         0,
         "8",
         "Old Server",
         0,
         kFileSaved,
         {},
         HasWhatIsKept},
        // A launcher killed during a save leaves its new file behind; the next save removes it,
        // and nothing else.
        {"NextSaveSweepsTheNewFileOfAnInterruptedSave",
         [] {
             WriteLauncherIni(kFileBefore);
             WriteBytes(".launcher.ini.0aB1c2D3", "2\r\n1\r");
             for (const std::string& other : kLookAlikes) {
                 WriteBytes(other, "keep");
             }
             return nullptr;
         },
         0, "8", "Old Server", 0, kFileSaved, kLookAlikes},
    };
    // Another program holds the file: the save fails with 32 and changes nothing until it lets go.
    for (const HoldCase& hold : SystemHoldCases()) {
        cases.push_back({"Held" + hold.name,
                         [hold] {
                             WriteLauncherIni(kFileBefore);
                             return hold.hold("launcher.ini");
                         },
                         hold.loadError, hold.loadError == 0 ? "8" : "4",
                         hold.loadError == 0 ? "Old Server" : kDefaultName, 32, kFileBefore});
    }
    return cases;
}

class SettingsFileFailureTable : public testing::TestWithParam<SettingsFileRow> {
protected:
    void SetUp() override { folder.WorkingIn(); }

    int Save() {
        return ErrorCodeOf([&] { SaveSettings(SettingsToSave(), passwords, run); });
    }

    TemporaryDirectory folder;
    MemoryPasswordStore passwords{"kept"};
    SettingsRun run;
};

TEST_P(SettingsFileFailureTable, LoadsAndSavesAsTheRowSays) {
    const SettingsFileRow& c = GetParam();
    Held held = c.arrange();
    const bool holding = c.name.rfind("Held", 0) == 0;
    if (holding) {
        ASSERT_TRUE(held) << "the other program could not hold the file";
    }

    LaunchSettings settings;
    EXPECT_EQ(ErrorCodeOf([&] { LoadSettings(settings, passwords, run); }), c.loadError);
    EXPECT_EQ(settings.playersText, c.loadedPlayers);
    EXPECT_EQ(settings.serverName, c.loadedName);
    for (int close = 0; close < (c.saveError == 0 ? 1 : 2); ++close) {
        EXPECT_EQ(Save(), c.saveError);
    }
    held.reset();

    if (c.fileAfter == kStillAFolder) {
        EXPECT_TRUE(fs::is_directory("launcher.ini"));
    } else {
        EXPECT_EQ(ReadBytes(folder / "launcher.ini"), c.fileAfter);
    }
    std::set<std::string> entries = c.beside;
    entries.insert("launcher.ini");
    EXPECT_EQ(EntryNames(folder.path()), entries);
    if (c.saveError != 0) {
        EXPECT_EQ(passwords.stores(), 0);
    }
    if (c.keeps != nullptr) {
        EXPECT_TRUE(c.keeps(folder / "launcher.ini"));
    }
    if (holding) {
        EXPECT_EQ(Save(), 0) << "once the other program lets go, the save works";
        EXPECT_EQ(ReadBytes(folder / "launcher.ini"), kFileSaved);
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, SettingsFileFailureTable, testing::ValuesIn(SettingsFileRows()),
                         [](const testing::TestParamInfo<SettingsFileRow>& info) {
                             return info.param.name;
                         });

// What an earlier run saved in the player's copy is read, and the saves go on there; the game
// folder's own file is left alone, and once the copy is gone it is read again.
TEST(SharedPlayerCopy, ExistingCopyIsReadAndKeptAndTheGameFoldersFileLeftAlone) {
    const std::string shipped = "5\r\n0\r\n3\r\n8\r\nShipped Server\r\n\r\n";
    TemporaryDirectory local;
    TemporaryDirectory game;
    game.WorkingIn();
    const Held copies = PlayerCopiesBelow(local.path());
    WriteBytes("launcher.ini", shipped);
    const std::string copy = SystemSettingsPlaceFacts().PlayerCopyPath("launcher.ini");
    ASSERT_FALSE(copy.empty());
    SystemSettingsPlaceFacts().MakeFolders(copy);
    const fs::path copyPath = fs::u8path(copy);
    ASSERT_TRUE(fs::is_directory(copyPath.parent_path()));
    WriteBytes(copyPath, "2\r\n0\r\n1\r\n6\r\nKept Server\r\n\r\n");

    EXPECT_EQ(LoadThenSaveServerName("New Server"), "Kept Server");
    EXPECT_EQ(ReadBytes(copyPath), "2\r\n1\r\n2\r\n4\r\nNew Server\r\n\r\n");
    EXPECT_EQ(ReadBytes("launcher.ini"), shipped);
    EXPECT_EQ(EntryNames(copyPath.parent_path()), std::set<std::string>{"launcher.ini"});

    fs::remove(copyPath);
    EXPECT_EQ(LoadThenSaveServerName("New Server"), "Shipped Server");
}
} // namespace
