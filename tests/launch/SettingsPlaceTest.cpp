// The rule of where the settings are read from and saved to, on platform facts given by the test:
// the game folder's launcher.ini, or the player's copy of it.

#include "launch/SettingsPlace.h"

#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <vector>

namespace {
const std::string kGameFile = "launcher.ini";
const std::string kCopy = "player/quorbel-launcher/game/launcher.ini";

// How writing a file ends.
enum class Write { Succeeds, RefusedToPlayer, PlayersOwnReadOnly, DiskFull };
constexpr int kRefusedToPlayer = 1001; // the system errors that the facts below tell apart
constexpr int kPlayersOwnReadOnly = 1002;
constexpr int kDiskFull = 1003;

class FakeFacts : public SettingsPlaceFacts {
public:
    bool hasCopyPath = true;
    bool copyExists = false;
    mutable std::vector<std::string> madeFolders;

    std::string PlayerCopyPath(const std::string& fileName) const override {
        EXPECT_EQ(fileName, kGameFile);
        return hasCopyPath ? kCopy : std::string();
    }
    bool Exists(const std::string& path) const override {
        EXPECT_EQ(path, kCopy);
        return copyExists;
    }
    bool RefusedToPlayer(const EInOutError& error, const std::string& name) const override {
        EXPECT_EQ(name, kGameFile);
        return error.systemError() == kRefusedToPlayer;
    }
    void MakeFolders(const std::string& copyPath) const override {
        madeFolders.push_back(copyPath);
    }
};

EInOutError ErrorOf(Write write) {
    switch (write) {
    case Write::RefusedToPlayer:
        return EInOutError(EInOutError::kAccessDenied).CausedBy(kRefusedToPlayer);
    case Write::PlayersOwnReadOnly:
        return EInOutError(EInOutError::kAccessDenied).CausedBy(kPlayersOwnReadOnly);
    default:
        return EInOutError::WithPlainMessage(28).CausedBy(kDiskFull);
    }
}

struct PlaceCase {
    const char* name;
    bool hasCopyPath; // the platform knows a place for the copy
    bool copyExists;
    Write gameFile; // how writing the game folder's launcher.ini ends
    Write copy;     // how writing the copy ends
    // What the rule does:
    std::string readFrom;
    std::vector<std::string> tried; // the files written to, in order
    bool foldersMade;               // the copy's folders were made before it was written
    std::optional<int> thrown;      // the system error of the EInOutError thrown
};

void PrintTo(const PlaceCase& c, std::ostream* out) {
    *out << c.name;
}

class SettingsPlaceTest : public testing::TestWithParam<PlaceCase> {};

TEST_P(SettingsPlaceTest, ReadsAndSavesWhereThePlayerMay) {
    const PlaceCase& c = GetParam();
    FakeFacts facts;
    facts.hasCopyPath = c.hasCopyPath;
    facts.copyExists = c.copyExists;
    EXPECT_EQ(SettingsReadPath(kGameFile, facts), c.readFrom);

    std::vector<std::string> tried;
    std::optional<int> thrown;
    try {
        SaveSettingsTo(
            kGameFile,
            [&](const std::string& path) {
                tried.push_back(path);
                const Write result = path == kGameFile ? c.gameFile : c.copy;
                if (result != Write::Succeeds) {
                    throw ErrorOf(result);
                }
            },
            facts);
    } catch (const EInOutError& error) {
        thrown = error.systemError();
    }
    EXPECT_EQ(tried, c.tried);
    EXPECT_EQ(thrown, c.thrown);
    EXPECT_EQ(facts.madeFolders,
              c.foldersMade ? std::vector<std::string>{kCopy} : std::vector<std::string>{});
}

const std::vector<std::string> kGameOnly{kGameFile};
const std::vector<std::string> kCopyOnly{kCopy};
const std::vector<std::string> kGameThenCopy{kGameFile, kCopy};

INSTANTIATE_TEST_SUITE_P(
    Rule, SettingsPlaceTest,
    testing::Values(
        // Without a copy, the game folder's file as always.
        PlaceCase{"WritableGameFolder", true, false, Write::Succeeds, Write::Succeeds, kGameFile,
                  kGameOnly, false, std::nullopt},
        // A folder or a file of someone else's, a read-only file system: the copy takes it.
        PlaceCase{"RefusedGameFolderSavesTheCopy", true, false, Write::RefusedToPlayer,
                  Write::Succeeds, kGameFile, kGameThenCopy, true, std::nullopt},
        // The player's own read-only file stays the player's to mend: no copy.
        PlaceCase{"PlayersOwnReadOnlyFileFails", true, false, Write::PlayersOwnReadOnly,
                  Write::Succeeds, kGameFile, kGameOnly, false, kPlayersOwnReadOnly},
        PlaceCase{"OtherFailureFails", true, false, Write::DiskFull, Write::Succeeds, kGameFile,
                  kGameOnly, false, kDiskFull},
        // Once the copy exists it is read and takes every save; the game folder's file is left.
        PlaceCase{"ExistingCopyIsReadAndSaved", true, true, Write::Succeeds, Write::Succeeds, kCopy,
                  kCopyOnly, false, std::nullopt},
        PlaceCase{"ExistingCopyFailureIsTheCopys", true, true, Write::Succeeds, Write::DiskFull,
                  kCopy, kCopyOnly, false, kDiskFull},
        PlaceCase{"ExistingCopyOverReadOnlyGameFile", true, true, Write::PlayersOwnReadOnly,
                  Write::Succeeds, kCopy, kCopyOnly, false, std::nullopt},
        // A copy that cannot be written either: its own error counts.
        PlaceCase{"RefusedGameFolderAndFailingCopy", true, false, Write::RefusedToPlayer,
                  Write::DiskFull, kGameFile, kGameThenCopy, true, kDiskFull},
        // No place for a copy (no home, the game folder gone): the game folder's error.
        PlaceCase{"NoPlaceForACopy", false, false, Write::RefusedToPlayer, Write::Succeeds,
                  kGameFile, kGameOnly, false, kRefusedToPlayer}),
    [](const testing::TestParamInfo<PlaceCase>& info) { return info.param.name; });
} // namespace
