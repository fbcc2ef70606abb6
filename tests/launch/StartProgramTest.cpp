#include "launch/StartProgram.h"
#include "launch/CommandLines.h"
#include "launch/Exception.h"
#include "tests/support/StandInGame.h"
#include "tests/support/SystemRunsWindowsPrograms.h"
#include "tests/support/TemporaryDirectory.h"
#include "tests/support/WindowsStandInGame.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using Arguments = std::vector<std::string>;

namespace {
class StartProgramTest : public testing::Test {
protected:
    void SetUp() override { folder.WorkingIn(); }

    // True when this process has no child left, not even a zombie.
    static bool NoChildLeft() { return ::waitpid(-1, nullptr, WNOHANG) < 0 && errno == ECHILD; }

    TemporaryDirectory folder;
};

TEST_F(StartProgramTest, ProgramReceivesTheSplitArgumentsInItsOwnSession) {
    StandInGame game(folder.path());
    LaunchSettings settings;
    settings.resolutionIndex = -1;
    settings.serverPassword = "pass word";

    StartProgram(GameCommandLine(settings));
    ASSERT_TRUE(game.WaitForStarts(1));
    StartProgram(ServerCommandLine(settings));
    ASSERT_TRUE(game.WaitForStarts(2));

    const auto starts = game.Starts();
    EXPECT_EQ(starts[0].arguments, (Arguments{"-f2"}));
    EXPECT_EQ(starts[1].arguments, (Arguments{"-d", "-c4", "-nMy Quorbel Server", "-ppass word"}));
    for (const auto& start : starts) {
        EXPECT_NE(start.sessionId, ::getsid(0));
    }
}

// The first server still runs when the second starts: each start is a process of its own, and
// starting does not wait for the program to end.
TEST_F(StartProgramTest, TwoStartsStartTwoProcesses) {
    StandInGame game(folder.path(), StandInGame::Ending::WhenReleased);
    StartProgram(ServerCommandLine(LaunchSettings{}));
    StartProgram(ServerCommandLine(LaunchSettings{}));
    ASSERT_TRUE(game.WaitForStarts(2));
    EXPECT_EQ(game.Ends(), 0u);
    game.Release();
    EXPECT_TRUE(game.WaitForEnds(2));
}

TEST_F(StartProgramTest, ShellCharactersArriveAsPlainText) {
    StandInGame game(folder.path());
    LaunchSettings settings;
    settings.serverName = "a;b|c&d $(touch made-by-shell) `touch made-by-shell` * ~";
    settings.serverPassword = "tab\there; rm -rf ~ > out";
    StartProgram(ServerCommandLine(settings));
    ASSERT_TRUE(game.WaitForStarts(1));

    EXPECT_EQ(game.Starts()[0].arguments,
              (Arguments{"-d", "-c4", "-n" + settings.serverName, "-p" + settings.serverPassword}));
    EXPECT_FALSE(fs::exists(folder / "made-by-shell"));
}

// A NUL byte (pasted into a field) cannot travel in a program's argument: the system would cut
// the argument there and the server would get another name or password than the one shown.
TEST_F(StartProgramTest, ArgumentWithNulByteIsRefusedAndStartsNothing) {
    StandInGame game(folder.path());
    for (const auto& [field, text] : {std::pair{"name", std::string("my\0server", 9)},
                                      std::pair{"password", std::string("pass\0word", 9)}}) {
        LaunchSettings settings;
        (std::string(field) == "name" ? settings.serverName : settings.serverPassword) = text;
        try {
            StartProgram(ServerCommandLine(settings));
            ADD_FAILURE() << field << ": no error raised";
        } catch (const Exception& error) {
            EXPECT_EQ(error.message(), "Cannot start bin/quorbel.exe: Invalid argument") << field;
        }
    }
    EXPECT_TRUE(NoChildLeft());
    EXPECT_TRUE(game.Starts().empty());
}

TEST_F(StartProgramTest, LeavesNoZombieBehind) {
    StandInGame game(folder.path());
    StartProgram(GameCommandLine(LaunchSettings{}));
    ASSERT_TRUE(game.WaitForStarts(1));
    EXPECT_TRUE(NoChildLeft());
}

// The program is held running until its starter has ended, then runs on to its own end.
TEST_F(StartProgramTest, ProgramOutlivesItsStarter) {
    StandInGame game(folder.path(), StandInGame::Ending::WhenReleased);
    const pid_t starter = ::fork();
    ASSERT_GE(starter, 0);
    if (starter == 0) {
        StartProgram(GameCommandLine(LaunchSettings{}));
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(starter, &status, 0), starter);
    ASSERT_TRUE(game.WaitForStarts(1));
    game.Release();
    EXPECT_TRUE(game.WaitForEnds(1)) << "the program ended with its starter";
}

// Sets or, for no value, unsets an environment variable until the end of the scope.
class EnvironmentVariable {
public:
    EnvironmentVariable(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) {
            old_ = old;
        }
        Set(value);
    }
    EnvironmentVariable(const EnvironmentVariable&) = delete;
    EnvironmentVariable& operator=(const EnvironmentVariable&) = delete;
    ~EnvironmentVariable() { Set(old_ ? old_->c_str() : nullptr); }

private:
    void Set(const char* value) {
        if (value != nullptr) {
            ::setenv(name_.c_str(), value, 1);
        } else {
            ::unsetenv(name_.c_str());
        }
    }

    std::string name_;
    std::optional<std::string> old_;
};

// The value of PATH that keeps the system's tools and puts the given folder first.
std::string PathWith(const std::string& folder) {
    return folder + ":/usr/bin:/bin";
}

// A Windows program in bin/quorbel.exe that the system cannot run directly (no binfmt_misc
// handler for it; SetUp checks), and a stand-in for Wine in tools/ that records how it was
// started instead of running the program.
class WineStartTest : public StartProgramTest {
protected:
    void SetUp() override {
        StartProgramTest::SetUp();
        if (SystemRunsWindowsPrograms()) {
            GTEST_SKIP() << kSystemRunsWindowsPrograms;
        }
    }

    WindowsStandInGame game{folder.path()};
    StandInGame wine{folder / "tools" / "wine", folder / "wine-starts"};
};

TEST_F(WineStartTest, WindowsProgramStartsThroughWineWithTheSameArguments) {
    EnvironmentVariable path("PATH", PathWith("tools").c_str());
    EnvironmentVariable unsetWine("WINE", nullptr);
    EnvironmentVariable prefix("WINEPREFIX", "/the players/prefix");
    LaunchSettings settings;
    settings.serverName = "Friday Arena; rm -rf ~ & $(touch made-by-shell) `x` * | y";
    settings.serverPassword = "pass word";

    StartProgram(GameCommandLine(settings));
    ASSERT_TRUE(wine.WaitForStarts(1));
    StartProgram(ServerCommandLine(settings));
    ASSERT_TRUE(wine.WaitForStarts(2));

    const auto starts = wine.Starts();
    EXPECT_EQ(starts[0].arguments, (Arguments{"bin/quorbel.exe", "-w1024", "-h768", "-f2"}));
    EXPECT_EQ(starts[1].arguments, (Arguments{"bin/quorbel.exe", "-d", "-c4",
                                              "-n" + settings.serverName, "-ppass word"}));
    for (const auto& start : starts) {
        EXPECT_NE(start.sessionId, ::getsid(0));
        EXPECT_NE(std::find(start.environment.begin(), start.environment.end(),
                            "WINEPREFIX=/the players/prefix"),
                  start.environment.end());
    }
    EXPECT_FALSE(fs::exists(folder / "made-by-shell"));
    EXPECT_TRUE(NoChildLeft());
}

struct WineChoiceCase {
    const char* name;
    const char* wine;     // WINE, or nullptr to unset it
    const char* wineFile; // where Wine lies, in the game folder
    bool absolute;        // WINE is the absolute path of wineFile
};

void PrintTo(const WineChoiceCase& c, std::ostream* out) {
    *out << c.name;
}

class WineChoiceTest : public WineStartTest, public testing::WithParamInterface<WineChoiceCase> {};

TEST_P(WineChoiceTest, StartsTheChosenWine) {
    const auto& c = GetParam();
    // A working `wine` on PATH, to be passed over when WINE names another.
    std::optional<StandInGame> otherWine;
    if (c.wineFile != std::string("tools/wine")) {
        fs::create_directories((folder / c.wineFile).parent_path());
        fs::rename(folder / "tools" / "wine", folder / c.wineFile);
        otherWine.emplace(folder / "tools" / "wine", folder / "other-wine-starts");
    }
    EnvironmentVariable path("PATH", PathWith("missing::tools").c_str());
    const std::string absolute = (folder / c.wineFile).string();
    EnvironmentVariable chosen("WINE", c.absolute ? absolute.c_str() : c.wine);

    StartProgram(GameCommandLine(LaunchSettings{}));
    ASSERT_TRUE(wine.WaitForStarts(1));
    EXPECT_EQ(wine.Starts()[0].arguments, (Arguments{"bin/quorbel.exe", "-w1024", "-h768", "-f2"}));
    if (otherWine) {
        EXPECT_TRUE(otherWine->Starts().empty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Wines, WineChoiceTest,
    testing::Values(WineChoiceCase{"WineOnPathWhenUnset", nullptr, "tools/wine", false},
                    WineChoiceCase{"WineOnPathWhenEmpty", "", "tools/wine", false},
                    WineChoiceCase{"WineAsAbsolutePath", nullptr, "other/my-wine", true},
                    WineChoiceCase{"WineAsRelativePath", "other/my-wine", "other/my-wine", false},
                    WineChoiceCase{"WineAsNameOnPath", "my-wine", "tools/my-wine", false},
                    WineChoiceCase{"WineInCurrentFolderAsEmptyPathEntry", "my-wine", "my-wine",
                                   false}),
    [](const testing::TestParamInfo<WineChoiceCase>& info) { return info.param.name; });

TEST_F(WineStartTest, ProgramTheSystemRunsStartsDirectlyEvenWithWineSet) {
    StandInGame native(folder.path());
    EnvironmentVariable chosen("WINE", wine.program().c_str());
    StartProgram(GameCommandLine(LaunchSettings{}));
    ASSERT_TRUE(native.WaitForStarts(1));
    EXPECT_TRUE(wine.Starts().empty());
}

struct FailureCase {
    const char* name;
    std::string program; // content of bin/quorbel.exe, or empty for none
    fs::perms permissions;
    std::string message;
    const char* wine = nullptr; // WINE, or nullptr to leave it unset
    const char* path = nullptr; // PATH, or nullptr to keep the test's own
    bool windows = false;       // bin/quorbel.exe is the Windows stand-in instead
};

void PrintTo(const FailureCase& c, std::ostream* out) {
    *out << c.name;
}

const std::string kNoWine =
    "Cannot start bin/quorbel.exe: it is a Windows program, and Wine could not be started: ";

class StartProgramFailureTest : public StartProgramTest,
                                public testing::WithParamInterface<FailureCase> {};

TEST_P(StartProgramFailureTest, RaisesAnErrorNamingProgramAndReason) {
    const auto& c = GetParam();
    if (c.windows && SystemRunsWindowsPrograms()) {
        GTEST_SKIP() << kSystemRunsWindowsPrograms;
    }
    if (c.windows) {
        WindowsStandInGame game(folder.path());
    } else if (!c.program.empty()) {
        fs::create_directories(folder / "bin");
        std::ofstream(folder / "bin" / "quorbel.exe") << c.program;
        fs::permissions(folder / "bin" / "quorbel.exe", c.permissions);
    }
    // A working `wine` first on PATH, unless the row sets PATH: no program but a Windows one may
    // reach Wine, and no Wine but the one that WINE names when it is set.
    StandInGame otherWine(folder / "tools" / "wine", folder / "wine-starts");
    fs::create_directories(folder / "empty");
    fs::create_directories(folder / "not-executable");
    std::ofstream(folder / "not-executable" / "wine") << "#!/bin/sh\n";
    EnvironmentVariable wine("WINE", c.wine);
    EnvironmentVariable path("PATH", c.path != nullptr ? c.path : PathWith("tools").c_str());
    try {
        StartProgram(GameCommandLine(LaunchSettings{}));
        FAIL() << "no error raised";
    } catch (const Exception& error) {
        EXPECT_EQ(error.message(), c.message);
    }
    EXPECT_TRUE(NoChildLeft());
    EXPECT_TRUE(otherWine.Starts().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Programs, StartProgramFailureTest,
    testing::Values(
        FailureCase{"Missing", "", fs::perms::none,
                    "Cannot start bin/quorbel.exe: No such file or directory"},
        FailureCase{"NotExecutable", "#!/bin/sh\n", fs::perms::owner_read | fs::perms::owner_write,
                    "Cannot start bin/quorbel.exe: Permission denied"},
        FailureCase{"NotAProgram", "just text\n", fs::perms::owner_all,
                    "Cannot start bin/quorbel.exe: Exec format error"},
        FailureCase{"WindowsProgramWithoutWineOnPath", "", fs::perms::none,
                    kNoWine + "No such file or directory", nullptr, "empty", true},
        FailureCase{"WindowsProgramWithMissingWine", "", fs::perms::none,
                    kNoWine + "No such file or directory", "missing/wine", nullptr, true},
        FailureCase{"WindowsProgramWithWineNotExecutable", "", fs::perms::none,
                    kNoWine + "Permission denied", "not-executable/wine", nullptr, true},
        FailureCase{"WindowsProgramWithOnlyUnexecutableWineOnPath", "", fs::perms::none,
                    kNoWine + "Permission denied", nullptr, "empty:not-executable", true}),
    [](const testing::TestParamInfo<FailureCase>& info) { return info.param.name; });
} // namespace
