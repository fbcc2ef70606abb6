// No text with a line break reaches launcher.ini or a command line: each would tear into other
// lines or arguments. The window's fields never give one, so a caller that passes one is at
// fault, and the writer refuses before it writes anything. The password is no line of the file:
// one with a line break (as a keyring may hold it) keeps the file from nothing.

#include "launch/CommandLines.h"
#include "launch/LineBreaks.h"
#include "launch/SettingsFile.h"
#include "tests/support/Files.h"
#include "tests/support/MemoryPasswordStore.h"
#include "tests/support/TemporaryDirectory.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace {
const std::string kOldCrLfFile = "5\r\n0\r\n3\r\n8\r\nOld Server\r\n\r\n";

struct BreakCase {
    const char* name;
    std::string LaunchSettings::*field;
    std::string text;
};

void PrintTo(const BreakCase& c, std::ostream* out) {
    *out << c.name;
}

class LineBreakTest : public testing::TestWithParam<BreakCase> {
protected:
    void SetUp() override { folder.WorkingIn(); }

    LaunchSettings WithBreak() const {
        LaunchSettings settings;
        settings.*GetParam().field = GetParam().text;
        return settings;
    }

    TemporaryDirectory folder;
};

TEST_P(LineBreakTest, SaveRefusesAndWritesNothing) {
    WriteBytes("launcher.ini", kOldCrLfFile);
    MemoryPasswordStore passwords("kept");
    SettingsRun run;
    run.keptPassword = "kept";
    EXPECT_THROW(SaveSettings(WithBreak(), passwords, run), std::logic_error);
    EXPECT_EQ(ReadBytes("launcher.ini"), kOldCrLfFile);
    EXPECT_EQ(EntryNames(folder.path()), std::set<std::string>{"launcher.ini"});
    EXPECT_EQ(passwords.stores(), 0);
    EXPECT_THROW(SettingsFileBytes(WithBreak()), std::logic_error);
}

TEST_P(LineBreakTest, ServerCommandLineRefuses) {
    EXPECT_THROW(ServerCommandLine(WithBreak()), std::logic_error);
}

std::string BreakCaseName(const testing::TestParamInfo<BreakCase>& info) {
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(
    Texts, LineBreakTest,
    testing::Values(BreakCase{"PlayersLineFeed", &LaunchSettings::playersText, "8\nEvil"},
                    BreakCase{"PlayersCarriageReturn", &LaunchSettings::playersText, "8\rEvil"},
                    BreakCase{"NameCrLf", &LaunchSettings::serverName, "Arena\r\n-pX"},
                    BreakCase{"NameTrailingLineFeed", &LaunchSettings::serverName, "Arena\n"}),
    BreakCaseName);

// A password with a line break goes to the store as it is, and the file is written all the same,
// with an empty sixth line; only the server's line refuses it.
class PasswordLineBreakTest : public LineBreakTest {};

TEST_P(PasswordLineBreakTest, SaveWritesTheFileAndStoresThePassword) {
    WriteBytes("launcher.ini", kOldCrLfFile);
    MemoryPasswordStore passwords("kept");
    SettingsRun run;
    run.keptPassword = "kept";
    SaveSettings(WithBreak(), passwords, run);
    EXPECT_EQ(ReadBytes("launcher.ini"), SettingsFileBytes(LaunchSettings{}));
    EXPECT_EQ(passwords.kept(), GetParam().text);
    EXPECT_THROW(ServerCommandLine(WithBreak()), std::logic_error);
}

INSTANTIATE_TEST_SUITE_P(
    Passwords, PasswordLineBreakTest,
    testing::Values(BreakCase{"PasswordLineFeed", &LaunchSettings::serverPassword, "pw\nmore"},
                    BreakCase{"PasswordCarriageReturn", &LaunchSettings::serverPassword, "\rpw"},
                    BreakCase{"PasswordCrLf", &LaunchSettings::serverPassword, "pw\r\n-c 99"}),
    BreakCaseName);

// The game's line is made of numbers and the table's texts only, whatever the settings.
TEST(GameCommandLineBreaks, NeverHoldsALineBreak) {
    LaunchSettings settings;
    settings.playersText = "8\nEvil";
    settings.serverName = "a\r\nb";
    for (const int row : {-1, 0, 8, 9}) {
        settings.resolutionIndex = row;
        settings.detailIndex = row;
        EXPECT_FALSE(HasLineBreak(GameCommandLine(settings)));
    }
}
} // namespace
