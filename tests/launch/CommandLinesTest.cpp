/*
 * Checks the two command lines that are built from one LaunchSettings, the game's and the
 * server's, as whole strings, so that blanks, order and quotes count as well. A table gives
 * settings with both expected lines, and one test builds both from each row. A separate test
 * covers the range that the window mode is held to when it is stored, which limits the values that
 * can reach the command lines.
 */
#include "launch/CommandLines.h"
#include "tests/support/MakeSettings.h"

#include <gtest/gtest.h>

namespace {
// One set of settings and the two lines it must give; a case that varies only the game's settings
// thereby shows that the server's line stays as it was.
struct CommandLineCase {
    const char* name;
    LaunchSettings settings;
    const char* game;
    const char* server;
};

class CommandLineTest : public testing::TestWithParam<CommandLineCase> {};

TEST_P(CommandLineTest, BuildsBothLines) {
    const auto& c = GetParam();
    EXPECT_EQ(GameCommandLine(c.settings), c.game);
    EXPECT_EQ(ServerCommandLine(c.settings), c.server);
}

// The server's line for untouched server settings. It is expected both of a default LaunchSettings
// and of MakeSettings called with three arguments, so the defaults of the two have to agree.
const char* const kDefaultServer = R"(bin/quorbel.exe -d -c4 -n"My Quorbel Server")";

// MakeSettings takes the resolution row, window mode, detail, then players, name and password. A
// row outside 0 to 8 leaves out the size but not the blank after it, hence the two blanks before
// -f2. Only window mode 0 adds -t; -1 gives the same line as 1. Detail and players are written as
// they are: " many  " keeps its own blanks, and with the separator three stand before -n. An empty
// name or password drops its whole option, while an empty player count still leaves -c.
INSTANTIATE_TEST_SUITE_P(
    Settings, CommandLineTest,
    testing::Values(
        CommandLineCase{"Defaults", LaunchSettings{}, "bin/quorbel.exe -w1024 -h768 -f2",
                        kDefaultServer},
        CommandLineCase{"WindowedFirstRows", MakeSettings(0, 0, 0),
                        "bin/quorbel.exe -w640 -h480 -t -f0", kDefaultServer},
        CommandLineCase{"Row4Is1280x600", MakeSettings(4, 1, 1), "bin/quorbel.exe -w1280 -h600 -f1",
                        kDefaultServer},
        CommandLineCase{"LastRows", MakeSettings(8, 0, 3), "bin/quorbel.exe -w1280 -h1024 -t -f3",
                        kDefaultServer},
        CommandLineCase{"NoResolutionRow", MakeSettings(-1, 1, 2), "bin/quorbel.exe  -f2",
                        kDefaultServer},
        CommandLineCase{"ResolutionBeyondTable", MakeSettings(9, 1, 2), "bin/quorbel.exe  -f2",
                        kDefaultServer},
        CommandLineCase{"ResolutionFarOut", MakeSettings(INT32_MIN, 1, 2), "bin/quorbel.exe  -f2",
                        kDefaultServer},
        CommandLineCase{"NoWindowMode", MakeSettings(5, -1, 2), "bin/quorbel.exe -w1280 -h720 -f2",
                        kDefaultServer},
        CommandLineCase{"NoDetailRow", MakeSettings(2, 1, -1), "bin/quorbel.exe -w1024 -h768 -f-1",
                        kDefaultServer},
        CommandLineCase{"DetailOutOfRange", MakeSettings(2, 1, 42),
                        "bin/quorbel.exe -w1024 -h768 -f42", kDefaultServer},
        CommandLineCase{"DetailMinimum", MakeSettings(2, 1, INT32_MIN),
                        "bin/quorbel.exe -w1024 -h768 -f-2147483648", kDefaultServer},
        CommandLineCase{"NameAndPasswordEmpty", MakeSettings(2, 1, 2, "4", "", ""),
                        "bin/quorbel.exe -w1024 -h768 -f2", "bin/quorbel.exe -d -c4"},
        CommandLineCase{"PlayersEmpty", MakeSettings(2, 1, 2, ""),
                        "bin/quorbel.exe -w1024 -h768 -f2",
                        R"(bin/quorbel.exe -d -c -n"My Quorbel Server")"},
        CommandLineCase{"PlayersNotANumber", MakeSettings(2, 1, 2, " many  "),
                        "bin/quorbel.exe -w1024 -h768 -f2",
                        R"(bin/quorbel.exe -d -c many   -n"My Quorbel Server")"},
        CommandLineCase{"NameOneBlank", MakeSettings(2, 1, 2, "4", " "),
                        "bin/quorbel.exe -w1024 -h768 -f2", R"(bin/quorbel.exe -d -c4 -n" ")"},
        CommandLineCase{"PasswordAfterName", MakeSettings(2, 1, 2, "8", "Arena", "s3cret"),
                        "bin/quorbel.exe -w1024 -h768 -f2",
                        R"(bin/quorbel.exe -d -c8 -n"Arena" -p"s3cret")"},
        CommandLineCase{"PasswordWithoutName", MakeSettings(2, 1, 2, "4", "", "pw"),
                        "bin/quorbel.exe -w1024 -h768 -f2", R"(bin/quorbel.exe -d -c4 -p"pw")"},
        CommandLineCase{"QuotesCopiedUnchanged", MakeSettings(2, 1, 2, "4", R"(a "b")", R"(x"y)"),
                        "bin/quorbel.exe -w1024 -h768 -f2",
                        R"(bin/quorbel.exe -d -c4 -n"a "b"" -p"x"y")"}),
    [](const testing::TestParamInfo<CommandLineCase>& info) { return info.param.name; });

TEST(LaunchSettingsTest, WindowModeIsBroughtIntoRangeOnEveryStore) {
    LaunchSettings s;
    EXPECT_EQ(s.windowModeIndex, 1);
    // Only the first pair names its type, and the others take it from there. Values above 1 become
    // 1 and values below -1 become -1, so -1 itself survives; the extremes of the integer range
    // show that nothing wraps around.
    for (auto [stored, expected] : {std::pair{7, 1},
                                    {2, 1},
                                    {1, 1},
                                    {0, 0},
                                    {-1, -1},
                                    {-5, -1},
                                    {INT32_MIN, -1},
                                    {INT32_MAX, 1}}) {
        // One object takes all the values in turn, so each store must also replace what the one
        // before it left.
        s.windowModeIndex = stored;
        EXPECT_EQ(s.windowModeIndex, expected) << "stored " << stored;
    }
}
} // namespace
