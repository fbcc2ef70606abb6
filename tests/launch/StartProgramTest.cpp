#include "launch/StartProgram.h"
#include "launch/CommandLines.h"
#include "launch/Exception.h"
#include "tests/support/StandInGame.h"
#include "tests/support/TemporaryDirectory.h"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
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
    settings.serverPassword = "line\nbreak; rm -rf ~";
    StartProgram(ServerCommandLine(settings));
    ASSERT_TRUE(game.WaitForStarts(1));

    EXPECT_EQ(game.Starts()[0].arguments,
              (Arguments{"-d", "-c4", "-n" + settings.serverName, "-p" + settings.serverPassword}));
    EXPECT_FALSE(fs::exists(folder / "made-by-shell"));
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

struct FailureCase {
    const char* name;
    std::string program; // content of bin/quorbel.exe, or empty for none
    fs::perms permissions;
    std::string message;
};

class StartProgramFailureTest : public StartProgramTest,
                                public testing::WithParamInterface<FailureCase> {};

TEST_P(StartProgramFailureTest, RaisesAnErrorNamingProgramAndReason) {
    const auto& c = GetParam();
    if (!c.program.empty()) {
        fs::create_directories(folder / "bin");
        std::ofstream(folder / "bin" / "quorbel.exe") << c.program;
        fs::permissions(folder / "bin" / "quorbel.exe", c.permissions);
    }
    try {
        StartProgram(GameCommandLine(LaunchSettings{}));
        FAIL() << "no error raised";
    } catch (const Exception& error) {
        EXPECT_EQ(error.message(), c.message);
    }
    EXPECT_TRUE(NoChildLeft());
}

INSTANTIATE_TEST_SUITE_P(
    Programs, StartProgramFailureTest,
    testing::Values(FailureCase{"Missing", "", fs::perms::none,
                                "Cannot start bin/quorbel.exe: No such file or directory"},
                    FailureCase{"NotExecutable", "#!/bin/sh\n",
                                fs::perms::owner_read | fs::perms::owner_write,
                                "Cannot start bin/quorbel.exe: Permission denied"},
                    FailureCase{"NotAProgram", "just text\n", fs::perms::owner_all,
                                "Cannot start bin/quorbel.exe: Exec format error"}),
    [](const testing::TestParamInfo<FailureCase>& info) { return info.param.name; });
} // namespace
