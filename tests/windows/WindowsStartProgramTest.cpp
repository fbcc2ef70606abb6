// Starting programs on Windows: the command line reaches the program exactly as built, with no
// shell in between, shown normally, and nothing of it stays with the launcher.

#include "launch/StartProgram.h"

#include "launch/CommandLineSplit.h"
#include "launch/CommandLines.h"
#include "launch/Exception.h"
#include "launch/windows/Handle.h"
#include "launch/windows/SystemMessage.h"
#include "launch/windows/WindowsApi.h"
#include "tests/support/TemporaryDirectory.h"
#include "tests/support/WindowsStandInGame.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace fs = std::filesystem;
using Arguments = std::vector<std::string>;

namespace {
// The text of ANSI code page bytes, as UTF-8 (the stand-in's records).
std::string AnsiToUtf8(const std::string& bytes) {
    const int length =
        MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(bytes.size()), wide.data(),
                        length);
    const int size =
        WideCharToMultiByte(CP_UTF8, 0, wide.data(), length, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), length, utf8.data(), size, nullptr, nullptr);
    return utf8;
}

class WindowsStartProgramTest : public testing::Test {
protected:
    void SetUp() override { folder.WorkingIn(); }

    // True when this process holds a handle to the process or to a thread of it: the handle
    // table is searched value by value, as Wine counts no handles (GetProcessHandleCount).
    static bool HoldsHandleTo(DWORD processId) {
        for (ULONG_PTR value = 4; value < 0x10000; value += 4) {
            const HANDLE handle = reinterpret_cast<HANDLE>(value);
            DWORD flags = 0;
            if (GetHandleInformation(handle, &flags) &&
                (GetProcessId(handle) == processId || GetProcessIdOfThread(handle) == processId)) {
                return true;
            }
        }
        return false;
    }

    TemporaryDirectory folder;
};

TEST_F(WindowsStartProgramTest, GameReceivesTheLineAsBuiltShownNormallyInTheSameFolder) {
    WindowsStandInGame game(folder.path());
    const std::string line = GameCommandLine(LaunchSettings{});
    ASSERT_EQ(line, "bin/quorbel.exe -w1024 -h768 -f2");

    StartProgram(line);
    ASSERT_TRUE(game.WaitForStarts(1));

    const WindowsStart start = game.Starts()[0];
    EXPECT_EQ(start.commandLine, line);
    EXPECT_EQ(start.ansiCommandLine, line);
    EXPECT_EQ(start.program, "bin/quorbel.exe");
    EXPECT_EQ(start.arguments, (Arguments{"-w1024", "-h768", "-f2"}));
    EXPECT_EQ(start.showWindow, SW_SHOWNORMAL);
    EXPECT_TRUE(fs::equivalent(fs::u8path(start.currentFolder), folder.path()));
}

TEST_F(WindowsStartProgramTest, ServerNameWithQuotesAndShellCharactersArrivesAsOneArgument) {
    WindowsStandInGame game(folder.path());
    LaunchSettings settings;
    settings.serverName = "Bob's \"Best\" Server; & echo x > made-by-shell | %PATH% ^ <a> $(b)";
    settings.serverPassword = "pass word";
    const std::string line = ServerCommandLine(settings);

    StartProgram(line);
    ASSERT_TRUE(game.WaitForStarts(1));

    const WindowsStart start = game.Starts()[0];
    EXPECT_EQ(start.commandLine, line);
    // The quotes pair up, so every blank of the name lies between quotes: one argument, which
    // the program's own splitting and the launcher's splitting agree on.
    const Arguments expected{"-d", "-c4",
                             "-nBob's Best Server; & echo x > made-by-shell | %PATH% ^ <a> $(b)",
                             "-ppass word"};
    EXPECT_EQ(start.arguments, expected);
    const Arguments split = SplitCommandLine(line);
    EXPECT_EQ(Arguments(split.begin() + 1, split.end()), expected);
    EXPECT_FALSE(fs::exists(folder / "made-by-shell"));
}

// A NUL byte (pasted into a field) would end the line there: the server would get another name
// and no password. Such a start is refused, and nothing starts.
TEST_F(WindowsStartProgramTest, LineWithNulByteIsRefusedAndStartsNothing) {
    WindowsStandInGame game(folder.path());
    LaunchSettings settings;
    settings.serverName = std::string("my\0server", 9);
    settings.serverPassword = "secret";
    try {
        StartProgram(ServerCommandLine(settings));
        FAIL() << "no error raised";
    } catch (const Exception& error) {
        EXPECT_EQ(error.message(),
                  "Cannot start bin/quorbel.exe: " + SystemMessage(ERROR_INVALID_PARAMETER));
    }
    EXPECT_TRUE(game.Starts().empty());
}

// Windows takes a command line of up to 32,766 characters and refuses a longer one; Wine would cut
// it short, and the server would start with a part of its name and without the switches after it.
// The launcher refuses such a line itself, as Windows does, and starts nothing.
struct LineLengthCase {
    const char* name;
    std::size_t length; // of the server's whole line
    bool starts;
};

class LineLengthTest : public WindowsStartProgramTest,
                       public testing::WithParamInterface<LineLengthCase> {};

TEST_P(LineLengthTest, LongestLineStartsWholeAndALongerOneIsRefused) {
    const LineLengthCase& c = GetParam();
    WindowsStandInGame game(folder.path());
    LaunchSettings settings;
    settings.serverName = "N";
    const std::size_t frame = ServerCommandLine(settings).size() - 1;
    settings.serverName = std::string(c.length - frame, 'N');
    const std::string line = ServerCommandLine(settings);
    ASSERT_EQ(line.size(), c.length);

    if (c.starts) {
        StartProgram(line);
        ASSERT_TRUE(game.WaitForStarts(1));
        EXPECT_EQ(game.Starts()[0].arguments.at(2), "-n" + settings.serverName);
        return;
    }
    try {
        StartProgram(line);
        FAIL() << "a line of " << c.length << " characters was started";
    } catch (const Exception& error) {
        EXPECT_EQ(error.message(),
                  "Cannot start bin/quorbel.exe: " +
                      SystemMessage(ERROR_FILENAME_EXCED_RANGE, "bin/quorbel.exe"));
    }
    EXPECT_TRUE(game.Starts().empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, LineLengthTest,
                         testing::Values(LineLengthCase{"Longest", 32766, true},
                                         LineLengthCase{"OneCharacterMore", 32767, false},
                                         LineLengthCase{"MegabyteName", 1000000, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The line's bytes are text in the ANSI code page: the program reads them as that code page
// spells them.
TEST_F(WindowsStartProgramTest, AnsiBytesReachTheProgramAsTheirCodePageSpellsThem) {
    WindowsStandInGame game(folder.path());
    LaunchSettings settings;
    settings.serverName = "Caf\xE9 \xC0 la \xFC"
                          "bersicht";
    const std::string line = ServerCommandLine(settings);

    StartProgram(line);
    ASSERT_TRUE(game.WaitForStarts(1));

    EXPECT_EQ(game.Starts()[0].commandLine, AnsiToUtf8(line));
    EXPECT_EQ(game.Starts()[0].ansiCommandLine, line);
    EXPECT_EQ(game.Starts()[0].arguments.at(2), AnsiToUtf8("-n" + settings.serverName));
}

// The game of the current folder starts, also when that folder's name lies outside the ANSI code
// page (a Cyrillic folder on 1252, say), with its line byte for byte.
TEST_F(WindowsStartProgramTest, GameOfAFolderOutsideTheCodePageStarts) {
    const fs::path game = folder.path() / L"\u0418\u0433\u0440\u0430 \u30b2\u30fc\u30e0";
    fs::create_directory(game);
    WindowsStandInGame standIn(game);
    ASSERT_TRUE(SetCurrentDirectoryW(game.wstring().c_str()));
    const std::string line = GameCommandLine(LaunchSettings{});

    StartProgram(line);
    ASSERT_TRUE(standIn.WaitForStarts(1));

    EXPECT_EQ(standIn.Starts()[0].ansiCommandLine, line);
    EXPECT_TRUE(fs::equivalent(fs::u8path(standIn.Starts()[0].currentFolder), game));
}

TEST_F(WindowsStartProgramTest, ProgramOutlivesTheStartAndNoHandleStaysBehind) {
    WindowsStandInGame game(folder.path());
    game.Hold();
    StartProgram(GameCommandLine(LaunchSettings{}));
    StartProgram(ServerCommandLine(LaunchSettings{}));
    ASSERT_TRUE(game.WaitForStarts(2));

    std::vector<Handle> programs;
    for (const WindowsStart& start : game.Starts()) {
        EXPECT_FALSE(HoldsHandleTo(start.processId));
        programs.emplace_back(
            OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, start.processId));
        ASSERT_TRUE(programs.back()) << GetLastError();
        DWORD exitCode = 0;
        ASSERT_TRUE(GetExitCodeProcess(programs.back().get(), &exitCode));
        EXPECT_EQ(exitCode, STILL_ACTIVE);
    }
    game.Release();
    for (const Handle& program : programs) {
        EXPECT_EQ(WaitForSingleObject(program.get(), 30000), WAIT_OBJECT_0);
    }
}

// A record is renamed into place by a handle with delete access, which its writer closes only after
// the rename: a reader that meets it meanwhile still reads the whole record.
TEST_F(WindowsStartProgramTest, RecordStillOpenFromItsRenameIsRead) {
    WindowsStandInGame game(folder.path());
    const fs::path record = game.records() / "00000000000000000001-0000000042.start";
    // The fields, each ended by a NUL byte, the string's own ending the last.
    static constexpr char kFields[] = "42\0-1\0C:\\\0bin\\quorbel.exe -d\0bin\\quorbel.exe\0-d";
    std::ofstream(record, std::ios::binary).write(kFields, sizeof kFields);
    const Handle renaming(CreateFileW(record.c_str(), DELETE | SYNCHRONIZE,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(renaming) << GetLastError();

    const std::vector<WindowsStart> starts = game.Starts();
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].processId, 42u);
    EXPECT_EQ(starts[0].commandLine, "bin\\quorbel.exe -d");
    EXPECT_EQ(starts[0].arguments, Arguments{"-d"});
}

struct RefusedCase {
    const char* name;
    const char* program; // what bin/quorbel.exe is: nullptr for nothing, "" for no bin folder
    DWORD error;
    bool reasonNamesProgram; // the system's text has an insert for the program's name
};

class RefusedStartTest : public WindowsStartProgramTest,
                         public testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedStartTest, ThrowsTheSystemsReason) {
    const RefusedCase& c = GetParam();
    if (c.program == nullptr || *c.program != '\0') {
        fs::create_directory(folder / "bin");
    }
    if (c.program != nullptr && *c.program != '\0') {
        std::ofstream(folder / "bin" / "quorbel.exe", std::ios::binary) << c.program;
    }
    try {
        StartProgram(GameCommandLine(LaunchSettings{}));
        FAIL() << "the start did not fail";
    } catch (const Exception& error) {
        // Wine words its messages differently from Windows: the number decides the text.
        const std::string prefix = "Cannot start bin/quorbel.exe: ";
        EXPECT_EQ(error.message(), prefix + SystemMessage(c.error, "bin/quorbel.exe"));
        // No insert is left unfilled ("Bad EXE format for %1").
        EXPECT_EQ(error.message().find('%'), std::string::npos) << error.message();
        EXPECT_EQ(error.message().find("bin/quorbel.exe", prefix.size()) != std::string::npos,
                  c.reasonNamesProgram)
            << error.message();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedStartTest,
    testing::Values(RefusedCase{"MissingProgram", nullptr, ERROR_FILE_NOT_FOUND, false},
                    RefusedCase{"MissingBinFolder", "", ERROR_FILE_NOT_FOUND, false},
                    RefusedCase{"NotAProgram", "plain text\r\n", ERROR_BAD_EXE_FORMAT, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SystemMessageTest, EndsWithoutFullStopOrLineEnd) {
    const std::string text = SystemMessage(ERROR_ACCESS_DENIED);
    ASSERT_FALSE(text.empty());
    EXPECT_NE(text.back(), '.');
    EXPECT_EQ(text.find_first_of("\r\n"), std::string::npos);
    EXPECT_EQ(SystemMessage(0x2badbeef), "error " + std::to_string(0x2badbeef));
}

// A text with an insert ("%1 is not a valid Win32 application", "Bad EXE format for %1") gets the
// name in its place, taken as it is, signs of inserts included; a text without one is unchanged.
TEST(SystemMessageTest, InsertsAreFilledWithTheName) {
    ASSERT_NE(SystemMessage(ERROR_BAD_EXE_FORMAT).find("%1"), std::string::npos);
    for (const std::string name : {"bin/quorbel.exe", "C:\\Games\\100% fun %1 %2!s!\\q.exe"}) {
        const std::string text = SystemMessage(ERROR_BAD_EXE_FORMAT, name);
        std::string expected = SystemMessage(ERROR_BAD_EXE_FORMAT);
        expected.replace(expected.find("%1"), 2, name);
        EXPECT_EQ(text, expected);
    }
    EXPECT_EQ(SystemMessage(ERROR_ACCESS_DENIED, "x.exe"), SystemMessage(ERROR_ACCESS_DENIED));
    EXPECT_EQ(SystemMessage(0x2badbeef, "x.exe"), "error " + std::to_string(0x2badbeef));
}
} // namespace
