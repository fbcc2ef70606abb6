// The player's copy of the settings on Windows: its place in the VirtualStore, which refusals send
// a save there, and copies in folders outside the code page or deeper than MAX_PATH. A copy that
// the classic launcher left there (Windows' file virtualization) being read and kept is a case of
// SharedSettingsFileTest.

#include "launch/ReplaceFile.h"
#include "launch/SettingsFile.h"
#include "launch/SettingsPlace.h"

#include "launch/windows/SystemFileError.h"
#include "launch/windows/WindowsApi.h"
#include "tests/support/ErrorCode.h"
#include "tests/support/Files.h"
#include "tests/support/RunOnSettings.h"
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
    explicit LocalAppData(const std::wstring& folder) {
        wchar_t buffer[MAX_PATH];
        const DWORD length = GetEnvironmentVariableW(L"LOCALAPPDATA", buffer, MAX_PATH);
        if (length > 0 && length < MAX_PATH) {
            previous_ = std::wstring(buffer, length);
        }
        SetEnvironmentVariableW(L"LOCALAPPDATA", folder.c_str());
    }
    LocalAppData(const LocalAppData&) = delete;
    LocalAppData& operator=(const LocalAppData&) = delete;
    ~LocalAppData() {
        SetEnvironmentVariableW(L"LOCALAPPDATA", previous_ ? previous_->c_str() : nullptr);
    }

private:
    std::optional<std::wstring> previous_;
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
        const LocalAppData local(L"C:\\Users\\player\\AppData\\Local");
        EXPECT_EQ(SystemSettingsPlaceFacts().PlayerCopyPath("launcher.ini"),
                  "C:\\Users\\player\\AppData\\Local\\VirtualStore" + folder.substr(2) +
                      "\\launcher.ini");
    }
    {
        const LocalAppData local(L"D:\\Local\\");
        EXPECT_EQ(SystemSettingsPlaceFacts().PlayerCopyPath("launcher.ini"),
                  "D:\\Local\\VirtualStore" + folder.substr(2) + "\\launcher.ini");
    }
    {
        const LocalAppData local(L"");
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

// A path in UTF-16, from the launcher's UTF-8.
fs::path FromUtf8(const std::string& path) {
    return fs::u8path(path);
}

// The long form of an absolute path, so that std::filesystem reaches it beyond MAX_PATH.
fs::path LongForm(const fs::path& path) {
    return fs::path(L"\\\\?\\" + fs::absolute(path).wstring());
}

// The names in a folder of any length, "." and ".." aside.
std::set<std::wstring> NamesIn(const fs::path& folder) {
    std::set<std::wstring> names;
    WIN32_FIND_DATAW found;
    const HANDLE search = FindFirstFileW((LongForm(folder) / L"*").wstring().c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) {
        return names;
    }
    do {
        const std::wstring name = found.cFileName;
        if (name != L"." && name != L"..") {
            names.insert(name);
        }
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return names;
}

struct OutsideCodePageCase {
    const char* name;
    std::wstring localAppData; // under the test's folder
    std::wstring gameFolder;   // under the test's folder
    std::size_t gameFolderLength =
        0; // when not 0: the game folder made this long, folder by folder
};

// `folder` under `root`, made deeper by folders of up to 50 characters until the whole path is
// `length` characters long.
fs::path Deepened(const fs::path& root, const std::wstring& folder, std::size_t length) {
    fs::path deep = root / folder;
    while (deep.wstring().size() + 1 < length) {
        const std::size_t remaining = length - deep.wstring().size();
        deep /= std::wstring(remaining > 52 ? 50 : remaining - 1, L'd');
    }
    return deep;
}

class WindowsCopyPathTest : public testing::TestWithParam<OutsideCodePageCase> {};

// The player's copy where the user's folder or the game folder holds letters that the ANSI code
// page lacks, or where the copy's path is longer than MAX_PATH: its path names the folders as they
// are, its folders are made, and it is written, read and saved again.
TEST_P(WindowsCopyPathTest, CopyIsMadeReadAndSavedByItsOwnPath) {
    const OutsideCodePageCase& c = GetParam();
    TemporaryDirectory root;
    const fs::path local = root.path() / c.localAppData;
    const fs::path game = c.gameFolderLength == 0
                              ? root.path() / c.gameFolder
                              : Deepened(root.path(), c.gameFolder, c.gameFolderLength);
    fs::create_directories(local);
    fs::create_directories(game);
    ASSERT_TRUE(SetCurrentDirectoryW(game.wstring().c_str()));
    const std::wstring gameFolder = fs::current_path().wstring();
    if (c.gameFolderLength != 0) {
        ASSERT_EQ(gameFolder.size(), c.gameFolderLength);
    }
    const std::string copy = [&] {
        const LocalAppData setting(local.wstring());
        return SystemSettingsPlaceFacts().PlayerCopyPath("launcher.ini");
    }();
    EXPECT_EQ(FromUtf8(copy).wstring(),
              local.wstring() + L"\\VirtualStore" + gameFolder.substr(2) + L"\\launcher.ini");

    // The refused save's way to the copy: its folders, then the file.
    const SettingsPlaceFacts& facts = SystemSettingsPlaceFacts();
    EXPECT_EQ(ErrorCodeOf([&] { facts.MakeFolders(copy); }), 0);
    EXPECT_TRUE(fs::is_directory(LongForm(FromUtf8(copy).parent_path())));
    EXPECT_EQ(ErrorCodeOf([&] { ReplaceFile(copy, {kClassicCopy}); }), 0);
    EXPECT_TRUE(facts.Exists(copy));
    EXPECT_EQ(ReadBytes(LongForm(FromUtf8(copy))), kClassicCopy);

    // The next runs read the copy and save to it; the game folder gets nothing.
    const LocalAppData setting(local.wstring());
    EXPECT_EQ(LoadThenSaveServerName("New Server"), "Kept Server");
    EXPECT_EQ(ReadBytes(LongForm(FromUtf8(copy))), kNewSettingsSaved);
    EXPECT_EQ(NamesIn(FromUtf8(copy).parent_path()), std::set<std::wstring>{L"launcher.ini"});
    EXPECT_FALSE(fs::exists(game / "launcher.ini"));

    SetCurrentDirectoryW(root.path().wstring().c_str());
    std::error_code ignored;
    fs::remove_all(LongForm(root.path()), ignored);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, WindowsCopyPathTest,
    testing::Values(
        OutsideCodePageCase{"CyrillicUserFolder",
                            L"users\\\u0418\u0432\u0430\u043d\\AppData\\Local", L"Quorbel"},
        OutsideCodePageCase{"JapaneseGameFolder", L"Local", L"\u30b2\u30fc\u30e0\\Quorbel"},
        OutsideCodePageCase{"CyrillicGameFolderAndUserFolder", L"\u0418\u0432\u0430\u043d",
                            L"\u0418\u0433\u0440\u044b"},
        OutsideCodePageCase{"GameFolderOf226Characters", L"Local", L"Games", 226}),
    [](const testing::TestParamInfo<OutsideCodePageCase>& info) { return info.param.name; });
} // namespace
