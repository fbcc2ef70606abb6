/*
 * Feeds argument lists to ReadLauncherArguments and compares the request, the game folder and the
 * problem text it returns. The table fixes how options, folders and the "--" separator act on each
 * other when read from left to right. Separate tests below pin the usage text, the version line
 * and the message for a folder that cannot be opened.
 */
#include "launch/LauncherArguments.h"

#include <gtest/gtest.h>

namespace {
using Request = LauncherArguments::Request;

struct ArgumentsCase {
    const char* name;
    // Starts with the first real argument; the program's own name is not in the list.
    std::vector<std::string> arguments;
    Request request;
    // No folder and an empty folder name are different results: {} gives nullopt, but {""} gives
    // "". A folder read before an answer or an error is dropped, so "/games" followed by "--help"
    // also gives nullopt.
    std::optional<std::string> gameFolder;
    // Stays empty unless the request is Wrong.
    std::string problem;
};

class ReadLauncherArgumentsTest : public testing::TestWithParam<ArgumentsCase> {};

TEST_P(ReadLauncherArgumentsTest, ReadsInOrder) {
    const ArgumentsCase& expected = GetParam();
    const LauncherArguments read = ReadLauncherArguments(expected.arguments);
    // EXPECT rather than ASSERT lets one failing run report all three fields.
    EXPECT_EQ(read.request, expected.request);
    EXPECT_EQ(read.gameFolder, expected.gameFolder);
    EXPECT_EQ(read.problem, expected.problem);
}

// The first argument that settles the request ends the reading: "--help" before "--bogus" is Help,
// the reverse is Wrong. That is why ":1" and "/games" after "-display" do not count as two
// folders. The first "--" only ends the options, and whatever follows is a folder, even "--help"
// or another "--". For {"/a", "--", "/b"}, /a becomes the folder, "--" is skipped, and /b is then
// one folder too many.
INSTANTIATE_TEST_SUITE_P(
    Lists, ReadLauncherArgumentsTest,
    testing::Values(
        ArgumentsCase{"None", {}, Request::Run, std::nullopt, ""},
        ArgumentsCase{
            "Folder", {"/home/me/Games/Quorbel"}, Request::Run, "/home/me/Games/Quorbel", ""},
        ArgumentsCase{"RelativeFolder", {"Games/Quorbel"}, Request::Run, "Games/Quorbel", ""},
        ArgumentsCase{"WindowsFolder",
                      {R"(C:\Program Files\Quorbel)"},
                      Request::Run,
                      R"(C:\Program Files\Quorbel)",
                      ""},
        // Names are taken byte for byte: blanks, quotes, line breaks, bytes that are not UTF-8.
        ArgumentsCase{
            "OddBytesInFolder", {"a \"b\"\n\xff$(c)"}, Request::Run, "a \"b\"\n\xff$(c)", ""},
        ArgumentsCase{"EmptyFolderName", {""}, Request::Run, "", ""},
        ArgumentsCase{"DashAloneIsAFolder", {"-"}, Request::Run, "-", ""},
        ArgumentsCase{"Help", {"--help"}, Request::Help, std::nullopt, ""},
        ArgumentsCase{"Version", {"--version"}, Request::Version, std::nullopt, ""},
        ArgumentsCase{"HelpAfterFolder", {"/games", "--help"}, Request::Help, std::nullopt, ""},
        ArgumentsCase{
            "FirstAnswerWins", {"--version", "--help"}, Request::Version, std::nullopt, ""},
        ArgumentsCase{"HelpBeforeUnknown", {"--help", "--bogus"}, Request::Help, std::nullopt, ""},
        ArgumentsCase{"UnknownBeforeHelp",
                      {"--bogus", "--help"},
                      Request::Wrong,
                      std::nullopt,
                      "unknown option --bogus"},
        ArgumentsCase{
            "ShortHelpIsUnknown", {"-h"}, Request::Wrong, std::nullopt, "unknown option -h"},
        ArgumentsCase{
            "AbbreviationIsUnknown", {"--he"}, Request::Wrong, std::nullopt, "unknown option --he"},
        ArgumentsCase{"HelpWithValue",
                      {"--help=all"},
                      Request::Wrong,
                      std::nullopt,
                      "unknown option --help=all"},
        // Qt's own options are not the launcher's: its environment variables do their work.
        ArgumentsCase{"QtPlatformOption",
                      {"-platform", "offscreen"},
                      Request::Wrong,
                      std::nullopt,
                      "unknown option -platform"},
        ArgumentsCase{"QtDisplayOption",
                      {"-display", ":1", "/games"},
                      Request::Wrong,
                      std::nullopt,
                      "unknown option -display"},
        ArgumentsCase{"DashesThenDashedFolder", {"--", "-games"}, Request::Run, "-games", ""},
        ArgumentsCase{"DashesThenHelpIsAFolder", {"--", "--help"}, Request::Run, "--help", ""},
        ArgumentsCase{"DashesAfterFolder", {"/games", "--"}, Request::Run, "/games", ""},
        ArgumentsCase{"DashesAlone", {"--"}, Request::Run, std::nullopt, ""},
        ArgumentsCase{"SecondDashesIsAFolder", {"--", "--"}, Request::Run, "--", ""},
        ArgumentsCase{"TwoFolders",
                      {"/a", "/b"},
                      Request::Wrong,
                      std::nullopt,
                      "more than one game folder: /a and /b"},
        ArgumentsCase{"SecondFolderAfterDashes",
                      {"/a", "--", "/b"},
                      Request::Wrong,
                      std::nullopt,
                      "more than one game folder: /a and /b"}),
    [](const testing::TestParamInfo<ArgumentsCase>& info) { return info.param.name; });

TEST(LauncherUsageTest, NamesTheProgramTheArgumentAndEveryOption) {
    const std::string usage = LauncherUsage("quorbel-launcher.exe");
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // check.
    EXPECT_EQ(usage.rfind("Usage: quorbel-launcher.exe [GAME-FOLDER]\n", 0), 0u) << usage;
    // The two blanks after the bare "--" keep "--help" or "--version" from satisfying the search
    // for the separator's own entry.
    for (const char* option : {"--help", "--version", "--  "}) {
        EXPECT_NE(usage.find(option), std::string::npos) << option;
    }
    // The last line must be ended too, so that whatever is printed next starts on a line of its
    // own.
    EXPECT_EQ(usage.back(), '\n');
}

TEST(LauncherVersionTest, IsTheProgramAndTheProjectVersion) {
    // The two literals are joined at compile time, so QUORBEL_TEST_VERSION must be defined as a
    // quoted string or this does not compile.
    EXPECT_EQ(LauncherVersion(), "quorbel-launcher " QUORBEL_TEST_VERSION);
}

TEST(GameFolderErrorTest, NamesTheFolderAndTheReason) {
    // The quotes around the folder show where a name with blanks begins and ends, and the reason
    // follows the colon unchanged.
    EXPECT_EQ(GameFolderError("/home/me/My Games", "No such file or directory"),
              "Cannot open the game folder \"/home/me/My Games\": No such file or directory");
}
} // namespace
