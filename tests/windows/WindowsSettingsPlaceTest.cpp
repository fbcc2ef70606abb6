// The player's copy of the settings on Windows: its place in the VirtualStore, which refusals send
// a save there, and a copy that the classic launcher left there (Windows' file virtualization)
// being read and kept.

#include "launch/SettingsFile.h"
#include "launch/SettingsPlace.h"

#include "launch/windows/SystemFileError.h"
#include "launch/windows/WindowsApi.h"
#include "tests/support/ErrorCode.h"
#include "tests/support/Files.h"
#include "tests/support/MemoryPasswordStore.h"
#include "tests/support/TemporaryDirectory.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <optional>

namespace fs = std::filesystem;

namespace {
const std::string kShipped = "5\r\n0\r\n3\r\n8\r\nShipped Server\r\n\r\n";
const std::string kClassicCopy = "2\r\n0\r\n1\r\n6\r\nKept Server\r\n\r\n";
const std::string kNewSettingsSaved = "2\r\n1\r\n2\r\n4\r\nNew Server\r\n\r\n";

// LOCALAPPDATA set for the test's time.
class LocalAppData {
public:
    explicit LocalAppData(const std::string& folder) {
        char buffer[MAX_PATH];
        const DWORD length = GetEnvironmentVariableA("LOCALAPPDATA", buffer, MAX_PATH);
        if (length > 0 && length < MAX_PATH) {
            previous_ = std::string(buffer, length);
        }
        SetEnvironmentVariableA("LOCALAPPDATA", folder.c_str());
    }
    LocalAppData(const LocalAppData&) = delete;
    LocalAppData& operator=(const LocalAppData&) = delete;
    ~LocalAppData() {
        SetEnvironmentVariableA("LOCALAPPDATA", previous_ ? previous_->c_str() : nullptr);
    }

private:
    std::optional<std::string> previous_;
};

std::string CurrentFolder() {
    char buffer[MAX_PATH];
    const DWORD length = GetCurrentDirectoryA(MAX_PATH, buffer);
    return std::string(buffer, length);
}

TEST(WindowsSettingsPlace, CopyIsInTheVirtualStoreByTheGameFoldersPathWithoutItsDrive) {
    TemporaryDirectory game;
    game.WorkingIn();
    const std::string folder = CurrentFolder();
    ASSERT_EQ(folder[1], ':');
    {
        const LocalAppData local("C:\\Users\\player\\AppData\\Local");
        EXPECT_EQ(SystemSettingsPlaceFacts().PlayerCopyPath("launcher.ini"),
                  "C:\\Users\\player\\AppData\\Local\\VirtualStore" + folder.substr(2) +
                      "\\launcher.ini");
    }
    {
        const LocalAppData local("D:\\Local\\");
        EXPECT_EQ(SystemSettingsPlaceFacts().PlayerCopyPath("launcher.ini"),
                  "D:\\Local\\VirtualStore" + folder.substr(2) + "\\launcher.ini");
    }
    {
        const LocalAppData local("");
        EXPECT_EQ(SystemSettingsPlaceFacts().PlayerCopyPath("launcher.ini"), "");
    }
}

enum class Named { Nothing, File, ReadOnlyFile, Folder };

struct RefusalCase {
    const char* name;
    DWORD error;
    Named named;
    bool toCopy;
};

void PrintTo(const RefusalCase& c, std::ostream* out) {
    *out << c.name;
}

class WindowsRefusalTest : public testing::TestWithParam<RefusalCase> {};

TEST_P(WindowsRefusalTest, SendsTheSaveToTheCopyOnlyWhenThePlayerMayNotWriteThere) {
    const RefusalCase& c = GetParam();
    TemporaryDirectory folder;
    const std::string name = (folder / "launcher.ini").string();
    if (c.named == Named::Folder) {
        fs::create_directory(name);
    } else if (c.named != Named::Nothing) {
        WriteBytes(name, kShipped);
        if (c.named == Named::ReadOnlyFile) {
            SetFileAttributesA(name.c_str(), FILE_ATTRIBUTE_READONLY);
        }
    }
    EXPECT_EQ(SystemSettingsPlaceFacts().RefusedToPlayer(SystemFileError(c.error), name), c.toCopy);
    SetFileAttributesA(name.c_str(), FILE_ATTRIBUTE_NORMAL);
}

INSTANTIATE_TEST_SUITE_P(
    Refusals, WindowsRefusalTest,
    testing::Values(
        // A protected folder or file (Program Files for a standard user), a write-protected disk.
        RefusalCase{"ProtectedFolder", ERROR_ACCESS_DENIED, Named::Nothing, true},
        RefusalCase{"ProtectedFile", ERROR_ACCESS_DENIED, Named::File, true},
        RefusalCase{"WriteProtectedDisk", ERROR_WRITE_PROTECT, Named::File, true},
        // The file's own read-only attribute, and a folder of that name, are the player's.
        RefusalCase{"ReadOnlyAttribute", ERROR_ACCESS_DENIED, Named::ReadOnlyFile, false},
        RefusalCase{"FolderOfThatName", ERROR_ACCESS_DENIED, Named::Folder, false},
        // Failures that are not refusals.
        RefusalCase{"PathNotFound", ERROR_PATH_NOT_FOUND, Named::Nothing, false},
        RefusalCase{"HeldByAnotherProgram", ERROR_SHARING_VIOLATION, Named::File, false},
        RefusalCase{"DiskFull", ERROR_DISK_FULL, Named::File, false}),
    [](const testing::TestParamInfo<RefusalCase>& info) { return info.param.name; });

// What the classic launcher saved in the VirtualStore is read, and the saves go on there; the
// game folder's own file is left alone, and once the copy is gone it is read again.
TEST(WindowsSettingsPlace, CopyInTheVirtualStoreIsReadAndKept) {
    TemporaryDirectory local;
    TemporaryDirectory game;
    game.WorkingIn();
    const LocalAppData setting(local.path().string());
    WriteBytes("launcher.ini", kShipped);
    const fs::path copy = SystemSettingsPlaceFacts().PlayerCopyPath("launcher.ini");
    ASSERT_FALSE(copy.empty());
    SystemSettingsPlaceFacts().MakeFolders(copy.string());
    ASSERT_TRUE(fs::is_directory(copy.parent_path()));
    WriteBytes(copy, kClassicCopy);

    MemoryPasswordStore passwords;
    SettingsRun run;
    LaunchSettings settings;
    EXPECT_EQ(ErrorCodeOf([&] { LoadSettings(settings, passwords, run); }), 0);
    EXPECT_EQ(settings.serverName, "Kept Server");
    LaunchSettings changed;
    changed.serverName = "New Server";
    EXPECT_EQ(ErrorCodeOf([&] { SaveSettings(changed, passwords, run); }), 0);
    EXPECT_EQ(ReadBytes(copy), kNewSettingsSaved);
    EXPECT_EQ(ReadBytes("launcher.ini"), kShipped);
    EXPECT_EQ(EntryNames(copy.parent_path()), std::set<std::string>{"launcher.ini"});

    fs::remove(copy);
    EXPECT_EQ(ErrorCodeOf([&] { LoadSettings(settings, passwords, run); }), 0);
    EXPECT_EQ(settings.serverName, "Shipped Server");
}
} // namespace
