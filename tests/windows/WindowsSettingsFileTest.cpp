// launcher.ini on Windows: devices, UTF-16 files through the code page, ANSI bytes, a missing
// folder. Share modes, the read-only and hidden attributes, a folder of that name, a huge file and
// the new file of an interrupted save are rows of SharedSettingsFileTest.

#include "launch/SettingsFile.h"

#include "launch/EInOutError.h"
#include "launch/ReadFileHead.h"
#include "launch/ReplaceFile.h"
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

namespace {
const LaunchSettings kNewSettings = [] {
    LaunchSettings s;
    s.serverName = "New Server";
    s.serverPassword = "new password";
    return s;
}();

class WindowsSettingsFileTest : public testing::Test {
protected:
    void SetUp() override { folder.WorkingIn(); }

    int Load(LaunchSettings& settings) {
        return ErrorCodeOf([&] { LoadSettings(settings, passwords, run); });
    }

    TemporaryDirectory folder;
    MemoryPasswordStore passwords{"kept"};
    SettingsRun run;
};

// Names that are no file on a disk are refused at once, never waited on.
TEST_F(WindowsSettingsFileTest, DevicesAreNotRead) {
    EXPECT_EQ(ErrorCodeOf([] { ReadFileHead("NUL", 100); }), 5);
    EXPECT_NE(ErrorCodeOf([] { ReadFileHead("CON", 100); }), 0);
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

} // namespace
