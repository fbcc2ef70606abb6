// launcher.ini on Windows: share modes, the read-only attribute, a folder of that name, devices,
// ANSI bytes, and the new file of an interrupted save.

#include "launch/SettingsFile.h"

#include "launch/EInOutError.h"
#include "launch/ReadFileHead.h"
#include "launch/ReplaceFile.h"
#include "launch/windows/Handle.h"
#include "launch/windows/WindowsApi.h"
#include "tests/support/ErrorCode.h"
#include "tests/support/Files.h"
#include "tests/support/MakeSettings.h"
#include "tests/support/MemoryPasswordStore.h"
#include "tests/support/SettingsComparison.h"
#include "tests/support/TemporaryDirectory.h"
#include "tests/support/Utf16Le.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {
const std::string kOldFile = "5\r\n0\r\n3\r\n8\r\nOld Server\r\n\r\n";
const LaunchSettings kNewSettings = [] {
    LaunchSettings s;
    s.serverName = "New Server";
    s.serverPassword = "new password";
    return s;
}();
const std::string kNewSettingsFile = "2\r\n1\r\n2\r\n4\r\nNew Server\r\n\r\n";

class WindowsSettingsFileTest : public testing::Test {
protected:
    void SetUp() override { folder.WorkingIn(); }

    int Load(LaunchSettings& settings) {
        return ErrorCodeOf([&] { LoadSettings(settings, passwords, run); });
    }
    int Save() {
        return ErrorCodeOf([&] { SaveSettings(kNewSettings, passwords, run); });
    }
    // A save that fails leaves the old file as it was, nothing beside it, the password alone.
    void ExpectOldFileUntouched() {
        EXPECT_EQ(ReadBytes(folder / "launcher.ini"), kOldFile);
        EXPECT_EQ(EntryNames(folder.path()), std::set<std::string>{"launcher.ini"});
        EXPECT_EQ(passwords.stores(), 0);
    }

    TemporaryDirectory folder;
    MemoryPasswordStore passwords{"kept"};
    SettingsRun run;
};

// Another program (here: another handle) holds launcher.ini open.
struct HeldCase {
    const char* name;
    DWORD access;
    DWORD share;
    int loadError;
    int saveError;
};

class HeldFileTest : public WindowsSettingsFileTest,
                     public testing::WithParamInterface<HeldCase> {};

TEST_P(HeldFileTest, ShareModesDecide) {
    const HeldCase& c = GetParam();
    WriteBytes("launcher.ini", kOldFile);
    Handle held(CreateFileA("launcher.ini", c.access, c.share, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(held) << GetLastError();

    LaunchSettings settings;
    EXPECT_EQ(Load(settings), c.loadError);
    EXPECT_EQ(settings.serverName, c.loadError == 0 ? "Old Server" : "My Quorbel Server");
    for (int closeRequest = 0; closeRequest < 2; ++closeRequest) {
        EXPECT_EQ(Save(), c.saveError);
    }
    held.reset();
    ExpectOldFileUntouched();
    EXPECT_EQ(Save(), 0);
    EXPECT_EQ(ReadBytes("launcher.ini"), kNewSettingsFile);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HeldFileTest,
    testing::Values(
        HeldCase{"OpenForWritingLettingOthersRead", GENERIC_WRITE, FILE_SHARE_READ, 32, 32},
        HeldCase{"OpenForReadingLettingOthersRead", GENERIC_READ, FILE_SHARE_READ, 0, 32},
        HeldCase{"OpenForReadingWithoutSharing", GENERIC_READ, 0, 32, 32},
        HeldCase{"OpenForWritingLettingOthersReadAndWrite", GENERIC_WRITE,
                 FILE_SHARE_READ | FILE_SHARE_WRITE, 32, 32}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WindowsSettingsFileTest, ReadOnlyFileLoadsButIsNeverReplaced) {
    WriteBytes("launcher.ini", kOldFile);
    ASSERT_TRUE(SetFileAttributesA("launcher.ini", FILE_ATTRIBUTE_READONLY));
    LaunchSettings settings;
    EXPECT_EQ(Load(settings), 0);
    EXPECT_EQ(settings.serverName, "Old Server");
    for (int closeRequest = 0; closeRequest < 2; ++closeRequest) {
        EXPECT_EQ(Save(), 5);
    }
    EXPECT_EQ(GetFileAttributesA("launcher.ini") & FILE_ATTRIBUTE_READONLY,
              DWORD{FILE_ATTRIBUTE_READONLY});
    ExpectOldFileUntouched();
}

TEST_F(WindowsSettingsFileTest, FolderOfThatNameIsNoFileButCannotBeWritten) {
    fs::create_directory("launcher.ini");
    LaunchSettings settings;
    EXPECT_EQ(Load(settings), 0);
    EXPECT_EQ(settings, MakeSettings(2, 1, 2, "4", "My Quorbel Server", "kept"));
    EXPECT_EQ(passwords.fetches(), 1); // no file: the password is fetched all the same
    for (int closeRequest = 0; closeRequest < 2; ++closeRequest) {
        EXPECT_EQ(Save(), 5);
    }
    EXPECT_TRUE(fs::is_directory("launcher.ini"));
    EXPECT_EQ(EntryNames(folder.path()), std::set<std::string>{"launcher.ini"});
    EXPECT_EQ(passwords.stores(), 0);
}

// Names that are no file on a disk are refused at once, never waited on.
TEST_F(WindowsSettingsFileTest, DevicesAreNotRead) {
    EXPECT_EQ(ErrorCodeOf([] { ReadFileHead("NUL", 100); }), 5);
    EXPECT_NE(ErrorCodeOf([] { ReadFileHead("CON", 100); }), 0);
}

// A file larger than memory (sparse) is read no further than its six lines; a UTF-16 file is read
// as its text, converted to the system's code page: a character that the code page lacks makes
// its line unreadable, named in the error, rather than a "?".
TEST_F(WindowsSettingsFileTest, HugeFileIsReadNoFurtherThanItsSixLines) {
    WriteBytes("launcher.ini", "5\r\n0\r\n3\r\n8\r\nName\r\n\r\n");
    {
        Handle file(CreateFileA("launcher.ini", GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
        ASSERT_TRUE(file);
        DWORD returned = 0;
        DeviceIoControl(file.get(), FSCTL_SET_SPARSE, nullptr, 0, nullptr, 0, &returned, nullptr);
        LARGE_INTEGER size{};
        size.QuadPart = LONGLONG{3} << 30;
        ASSERT_TRUE(SetFilePointerEx(file.get(), size, nullptr, FILE_BEGIN));
        ASSERT_TRUE(SetEndOfFile(file.get()));
    }
    LaunchSettings settings;
    EXPECT_EQ(Load(settings), 0);
    EXPECT_EQ(settings, MakeSettings(5, 0, 3, "8", "Name", "kept"));
    EXPECT_EQ(Save(), 0);
    EXPECT_EQ(ReadBytes("launcher.ini"), kNewSettingsFile);
}

TEST_F(WindowsSettingsFileTest, Utf16FileIsReadThroughTheCodePage) {
    if (GetACP() != 1252) {
        GTEST_SKIP() << "the cases are those of code page 1252";
    }
    const auto utf16 = [](const std::wstring& text) { return "\xFF\xFE" + Utf16Le(text); };
    WriteBytes("launcher.ini", utf16(L"5\r\n0\r\n3\r\n8\r\nCaf\u00e9\r\np\u00e4ss\r\n"));
    LaunchSettings settings;
    EXPECT_EQ(Load(settings), 0);
    EXPECT_EQ(settings, MakeSettings(5, 0, 3, "8", "Caf\xE9", "p\xE4ss"));

    for (const wchar_t* lacking : {L"\u4e00", L"\u0421", L"\u0101"}) { // 一, С, ā (no best fit)
        WriteBytes("launcher.ini",
                   utf16(std::wstring(L"5\r\n0\r\n3\r\n8\r\nA") + lacking + L"\r\n\r\n"));
        LaunchSettings lacked;
        try {
            LoadSettings(lacked, passwords, run);
            ADD_FAILURE() << "loaded a character that the code page lacks";
        } catch (const EInOutError& error) {
            EXPECT_EQ(error.message(), "Line 5 of launcher.ini holds characters that cannot be "
                                       "converted to the system's code page");
        }
        EXPECT_EQ(lacked.serverName, "My Quorbel Server");
    }
}

TEST_F(WindowsSettingsFileTest, SaveIntoAMissingFolderGivesThePathError) {
    EXPECT_EQ(ErrorCodeOf([] { ReplaceFile("missing\\launcher.ini", {"2\r\n"}); }), 3);
    EXPECT_TRUE(EntryNames(folder.path()).empty());
}

TEST_F(WindowsSettingsFileTest, AnsiBytesGoThroughUnchanged) {
    // Bytes of the upper half of the code page (in 1252: e acute, the euro sign, y diaeresis,
    // a no-break space) and blanks at either end.
    LaunchSettings settings = kNewSettings;
    settings.playersText = " \xA0"
                           "12 ";
    settings.serverName = "Caf\xE9 \x80 \xFF\xA0 Server ";
    ASSERT_EQ(ErrorCodeOf([&] { SaveSettings(settings, passwords, run); }), 0);
    EXPECT_EQ(ReadBytes("launcher.ini"), "2\r\n1\r\n2\r\n \xA0"
                                         "12 \r\nCaf\xE9 \x80 \xFF\xA0 Server \r\n\r\n");

    LaunchSettings loaded;
    ASSERT_EQ(Load(loaded), 0);
    EXPECT_EQ(loaded.playersText, settings.playersText);
    EXPECT_EQ(loaded.serverName, settings.serverName);
}

TEST_F(WindowsSettingsFileTest, HiddenFileStaysHidden) {
    WriteBytes("launcher.ini", kOldFile);
    ASSERT_TRUE(SetFileAttributesA("launcher.ini", FILE_ATTRIBUTE_HIDDEN));
    EXPECT_EQ(Save(), 0);
    EXPECT_EQ(ReadBytes("launcher.ini"), kNewSettingsFile);
    EXPECT_NE(GetFileAttributesA("launcher.ini") & FILE_ATTRIBUTE_HIDDEN, 0u);
}

// A launcher killed during a save leaves its new file behind; the next save removes it, and
// nothing else.
TEST_F(WindowsSettingsFileTest, NextSaveSweepsTheNewFileOfAnInterruptedSave) {
    WriteBytes("launcher.ini", kOldFile);
    WriteBytes(".launcher.ini.0aB1c2D3", "2\r\n1\r");
    for (const char* other :
         {"launcher.ini.bak", ".launcher.ini.0aB1c2D", ".launcher.ini.0aB1c2D3x",
          ".launcher.ini.0aB1-2D3", ".other.ini.0aB1c2D3"}) {
        WriteBytes(other, "keep");
    }
    LaunchSettings settings;
    EXPECT_EQ(Load(settings), 0);
    EXPECT_EQ(settings.serverName, "Old Server");
    EXPECT_EQ(Save(), 0);
    EXPECT_EQ(ReadBytes("launcher.ini"), kNewSettingsFile);
    EXPECT_EQ(EntryNames(folder.path()),
              (std::set<std::string>{"launcher.ini", "launcher.ini.bak", ".launcher.ini.0aB1c2D",
                                     ".launcher.ini.0aB1c2D3x", ".launcher.ini.0aB1-2D3",
                                     ".other.ini.0aB1c2D3"}));
}
} // namespace
