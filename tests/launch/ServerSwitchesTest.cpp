// The server starts only when its line gives it exactly the switches that the player filled in:
// a text that would move the password elsewhere or add switches of its own starts nothing, and
// the error names the field at fault.

#include "launch/ServerSwitches.h"
#include "launch/CommandLineSplit.h"
#include "launch/CommandLines.h"
#include "launch/Exception.h"
#include "launch/FormRules.h"
#include "tests/support/CodePageLeadBytes.h"
#include "tests/support/MakeSettings.h"
#include "tests/support/MemoryPasswordStore.h"
#include "tests/support/StandInGame.h"
#include "tests/support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace {
struct SwitchCase {
    const char* name;
    std::string players;
    std::string serverName;
    std::string password;
    // A start: the line, byte for byte, and the server's arguments. A refusal: "" and the message.
    std::string line;
    std::vector<std::string> arguments;
    std::string message;
};

void PrintTo(const SwitchCase& c, std::ostream* out) {
    *out << c.name;
}

class ServerSwitchesTest : public testing::TestWithParam<SwitchCase> {};

// What RequireServerSwitches says about the settings' line; "" when it lets the start go ahead.
std::string Refusal(const LaunchSettings& settings, LeadByteRule isLeadByte = IsSystemLeadByte) {
    try {
        RequireServerSwitches(settings, isLeadByte);
    } catch (const Exception& error) {
        return error.message();
    }
    return "";
}

TEST_P(ServerSwitchesTest, StartsOnlyWithTheSwitchesAsFilledIn) {
    const SwitchCase& c = GetParam();
    const LaunchSettings settings = MakeSettings(2, 1, 2, c.players, c.serverName, c.password);
    const std::string refusal = Refusal(settings);
    EXPECT_EQ(refusal, c.message);
    if (c.message.empty()) {
        const std::string line = ServerCommandLine(settings);
        EXPECT_EQ(line, c.line);
        std::vector<std::string> arguments{"bin/quorbel.exe"};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        EXPECT_EQ(SplitCommandLine(line), arguments);
    }
    if (!c.password.empty()) {
        EXPECT_EQ(refusal.find(c.password), std::string::npos) << "the message shows the password";
    }
}

const std::string kPasswordMovesToName = "The server name may not end in a backslash: the server "
                                         "would take the password as part of its public name. "
                                         "Nothing was started";
const std::string kNameQuoteUnpaired = "A quote in the server name does not pair up: the server "
                                       "would take the password as part of its public name. "
                                       "Nothing was started";
const std::string kNameCut = "A quote in the server name would cut it: the server would take the "
                             "rest of the name as switches of its own. Nothing was started";
const std::string kPasswordCut = "A quote in the server password would cut it: the server would "
                                 "take part of the password as switches of its own. Nothing was "
                                 "started";
const std::string kPlayersSplit = "The players text may not hold blanks or tabs: the server would "
                                  "take what follows them as switches of its own. Nothing was "
                                  "started";
const std::string kPlayersQuoteUnpaired = "A quote in the players text does not pair up: the "
                                          "server would take the switches after it as part of the "
                                          "number of players. Nothing was started";

const std::string kNameEndsInBackslash = "The server name may not end in a backslash: the server "
                                         "would receive it changed. Nothing was started";
const std::string kPasswordEndsInBackslash = "The server password may not end in a backslash: the "
                                             "server would receive it changed. Nothing was started";
const std::string kNameChanged = "The server name would reach the server changed: a backslash "
                                 "before a quote, or two quotes in a row, are read as escapes. "
                                 "Nothing was started";
const std::string kPasswordChanged = "The server password would reach the server changed: a "
                                     "backslash before a quote, or two quotes in a row, are read "
                                     "as escapes. Nothing was started";
const std::string kPlayersChanged = "The players text would reach the server changed: a backslash "
                                    "before a quote, or two quotes in a row, are read as escapes. "
                                    "Nothing was started";

INSTANTIATE_TEST_SUITE_P(
    Fields, ServerSwitchesTest,
    testing::Values(
        // Lines that start as they always did, byte for byte.
        SwitchCase{"Defaults",
                   "4",
                   "My Quorbel Server",
                   "",
                   R"(bin/quorbel.exe -d -c4 -n"My Quorbel Server")",
                   {"-d", "-c4", "-nMy Quorbel Server"},
                   ""},
        SwitchCase{"QuotesThatPairUp",
                   "4",
                   R"(My "Big" Server)",
                   "secret",
                   R"(bin/quorbel.exe -d -c4 -n"My "Big" Server" -p"secret")",
                   {"-d", "-c4", "-nMy Big Server", "-psecret"},
                   ""},
        SwitchCase{
            "NameAndPasswordEmpty", "4", "", "", "bin/quorbel.exe -d -c4", {"-d", "-c4"}, ""},
        SwitchCase{"PlayersEmpty",
                   "",
                   "Arena",
                   "pw",
                   R"(bin/quorbel.exe -d -c -n"Arena" -p"pw")",
                   {"-d", "-c", "-nArena", "-ppw"},
                   ""},
        SwitchCase{"PlayersLetters",
                   "many",
                   "Arena",
                   "",
                   R"(bin/quorbel.exe -d -cmany -n"Arena")",
                   {"-d", "-cmany", "-nArena"},
                   ""},
        SwitchCase{"PlayersBlanksOnly",
                   "  ",
                   "Arena",
                   "",
                   R"(bin/quorbel.exe -d -c   -n"Arena")",
                   {"-d", "-c", "-nArena"},
                   ""},
        SwitchCase{
            "PlayersTrailingBlank", "8 ", "", "", "bin/quorbel.exe -d -c8 ", {"-d", "-c8"}, ""},
        SwitchCase{"BlanksOnlyNameAndPassword",
                   "4",
                   "   ",
                   "\t",
                   "bin/quorbel.exe -d -c4 -n\"   \" -p\"\t\"",
                   {"-d", "-c4", "-n   ", "-p\t"},
                   ""},
        SwitchCase{"BackslashesInside",
                   "4",
                   R"(C:\Games\Lan)",
                   R"(a\b)",
                   R"(bin/quorbel.exe -d -c4 -n"C:\Games\Lan" -p"a\b")",
                   {"-d", "-c4", R"(-nC:\Games\Lan)", R"(-pa\b)"},
                   ""},
        SwitchCase{"EightBitBytes",
                   "4",
                   "Caf\xe9 \xff",
                   "\xe9t\xe9",
                   "bin/quorbel.exe -d -c4 -n\"Caf\xe9 \xff\" -p\"\xe9t\xe9\"",
                   {"-d", "-c4", "-nCaf\xe9 \xff", "-p\xe9t\xe9"},
                   ""},
        // The issue's four lines.
        SwitchCase{"QuoteCutsTheName", "4", R"(Joe"s Server)", "secret", "", {}, kNameCut},
        // The switches are in place, but a text would arrive changed.
        SwitchCase{"DoubledQuoteInsideQuotes", "4", R"(Joe""s Server)", "pw", "", {}, kNameChanged},
        SwitchCase{"EvenBackslashesAtTheEnd", "4", R"(Lan\\)", "pw", "", {}, kNameEndsInBackslash},
        SwitchCase{"NameWithBackslashLastOnTheLine",
                   "4",
                   R"(Lan Party\)",
                   "",
                   "",
                   {},
                   kNameEndsInBackslash},
        SwitchCase{"PasswordWithBackslashLast",
                   "4",
                   "Arena",
                   R"(secret\)",
                   "",
                   {},
                   kPasswordEndsInBackslash},
        SwitchCase{"EscapedQuoteInThePassword", "4", "", R"(a\"b")", "", {}, kPasswordChanged},
        SwitchCase{"PlayersBackslashBeforeQuote", R"(4\")", "", "", "", {}, kPlayersChanged},
        SwitchCase{"BackslashMovesThePasswordIntoTheName",
                   "4",
                   R"(Lan Party\)",
                   "secret",
                   "",
                   {},
                   kPasswordMovesToName},
        SwitchCase{"QuoteCutsThePassword",
                   "4",
                   "My Quorbel Server",
                   R"(my pa"ss word\)",
                   "",
                   {},
                   kPasswordCut},
        SwitchCase{
            "PlayersAddSwitches", "4 -w9999 -t", "My Quorbel Server", "", "", {}, kPlayersSplit},
        // More quotes, backslashes, blanks and tabs.
        SwitchCase{
            "ThreeBackslashesAtTheEnd", "4", R"(Lan\\\)", "pw", "", {}, kPasswordMovesToName},
        SwitchCase{"LoneQuoteName", "4", R"(")", "pw", "", {}, kNameQuoteUnpaired},
        SwitchCase{"OddQuotesWithoutBlankAfter", "4", R"(a"b)", "pw", "", {}, kNameQuoteUnpaired},
        SwitchCase{"EscapedQuoteCutsTheName", "4", R"(a\\"b c)", "", "", {}, kNameCut},
        SwitchCase{"PairedQuotesAroundABlank", "4", R"(a" b "c)", "", "", {}, kNameCut},
        SwitchCase{"QuoteAndTabCutTheName", "4", "a\"\tb", "", "", {}, kNameCut},
        SwitchCase{"QuoteCutsThePasswordWithoutName", "4", "", R"(x" y)", "", {}, kPasswordCut},
        SwitchCase{
            "QuoteAtTheStartOfThePassword", "4", "Arena", R"(" -w9999)", "", {}, kPasswordCut},
        SwitchCase{"PlayersTab", "4\t-t", "", "", "", {}, kPlayersSplit},
        SwitchCase{"PlayersLeadingBlank", " 4", "Arena", "", "", {}, kPlayersSplit},
        SwitchCase{
            "PlayersQuoteTakesTheName", R"(4")", "Arena", "pw", "", {}, kPlayersQuoteUnpaired},
        SwitchCase{
            "PlayersQuoteTakesThePassword", R"(4")", "", "pw", "", {}, kPlayersQuoteUnpaired},
        SwitchCase{"PlayersAndNameBothWrong", "4 -t", R"(Lan\)", "pw", "", {}, kPlayersSplit}),
    [](const testing::TestParamInfo<SwitchCase>& info) { return info.param.name; });

struct CodePageCase {
    const char* name;
    LeadByteRule isLeadByte;
    std::string serverName;
    std::string password;
    std::vector<std::string> arguments; // the server's, when it starts
    std::string message;                // the refusal, when it does not
};

void PrintTo(const CodePageCase& c, std::ostream* out) {
    *out << c.name;
}

class ServerSwitchesOnCodePagesTest : public testing::TestWithParam<CodePageCase> {};

// The line is split as the server's runtime reads it in the code page of its bytes: a character
// whose second byte is 0x5C is no backslash, and starts byte for byte; a real backslash is one.
TEST_P(ServerSwitchesOnCodePagesTest, SplitsByTheCodePagesCharacters) {
    const CodePageCase& c = GetParam();
    const LaunchSettings settings = MakeSettings(2, 1, 2, "4", c.serverName, c.password);
    const std::string line = ServerCommandLine(settings);
    std::string refusal;
    try {
        RequireServerSwitches(settings, c.isLeadByte);
    } catch (const Exception& error) {
        refusal = error.message();
    }
    EXPECT_EQ(refusal, c.message);
    if (c.message.empty()) {
        std::vector<std::string> arguments{"bin/quorbel.exe", "-d", "-c4"};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        EXPECT_EQ(SplitCommandLine(line, c.isLeadByte), arguments);
    }
}

const char kNameEndsInHalfACharacter[] =
    "The server name ends in the first byte of a character of two bytes of this system's code "
    "page, without its second byte: the server would take what follows it on the line as that "
    "byte. Nothing was started";

// ソ 83 5C, 表 95 5C, 能 94 5C, 十 8F 5C on 932; 嘰 87 5C on 936.
INSTANTIATE_TEST_SUITE_P(
    Fields, ServerSwitchesOnCodePagesTest,
    testing::Values(
        CodePageCase{"NameEndingInSoOn932",
                     IsLeadByteOf932,
                     "\x83\x41\x83\x8a\x81\x5b\x83\x69 \x83\x5c",
                     "secret",
                     {"-n\x83\x41\x83\x8a\x81\x5b\x83\x69 \x83\x5c", "-psecret"},
                     ""},
        CodePageCase{"NameAndPasswordEndingInKanjiOn932",
                     IsLeadByteOf932,
                     "\x95\x5c\x94\x5c",
                     "\x8f\x5c",
                     {"-n\x95\x5c\x94\x5c", "-p\x8f\x5c"},
                     ""},
        CodePageCase{
            "PasswordAloneEndingInSoOn932", IsLeadByteOf932, "", "\x83\x5c", {"-p\x83\x5c"}, ""},
        CodePageCase{"NameEndingInGbkCharacterOn936",
                     IsLeadByteOf936,
                     "\x87\x5c",
                     "\x87\x5c",
                     {"-n\x87\x5c", "-p\x87\x5c"},
                     ""},
        // Texts that really move a switch stay refused, and the box speaks of a backslash only
        // where there is one.
        CodePageCase{"RealBackslashAfterSoOn932",
                     IsLeadByteOf932,
                     "\x83\x5c\\",
                     "secret",
                     {},
                     kPasswordMovesToName},
        CodePageCase{"PasswordWithRealBackslashAfterKanjiOn932",
                     IsLeadByteOf932,
                     "",
                     "\x95\x5c\\",
                     {},
                     kPasswordEndsInBackslash},
        CodePageCase{"DoubledQuotesInANameEndingInSoOn932",
                     IsLeadByteOf932,
                     "a\"\"\x83\x5c",
                     "pw",
                     {},
                     kNameChanged},
        CodePageCase{"QuoteAfterALeadByteOn932",
                     IsLeadByteOf932,
                     "a\xe9\"",
                     "pw",
                     {"-na\xe9\"", "-ppw"},
                     ""},
        // A first byte without its second (E9 alone, as launcher.ini may hold it) takes the
        // quote or the blank after it: the box says so, and speaks of no backslash or quote.
        CodePageCase{"NameEndingInAFirstByteOn932",
                     IsLeadByteOf932,
                     "Arena \xe9",
                     "pw",
                     {},
                     kNameEndsInHalfACharacter},
        CodePageCase{"LastNameEndingInAFirstByteOn932",
                     IsLeadByteOf932,
                     "Arena \xe9",
                     "",
                     {},
                     kNameEndsInHalfACharacter},
        CodePageCase{"PasswordEndingInAFirstByteOn936",
                     IsLeadByteOf936,
                     "Arena",
                     "pw\x87",
                     {},
                     "The server password ends in the first byte of a character of two bytes of "
                     "this system's code page, without its second byte: the server would take "
                     "what follows it on the line as that byte. Nothing was started"},
        // The same bytes where they are no characters of two bytes (UTF-8 on Linux).
        CodePageCase{"NameEndingIn835CWithoutLeadBytes",
                     nullptr,
                     "\x83\x5c",
                     "secret",
                     {},
                     kPasswordMovesToName}),
    [](const testing::TestParamInfo<CodePageCase>& info) { return info.param.name; });

// The server's arguments when the line hands the texts over as typed: the texts but for their
// quotes, a character of two bytes whole, and the players text without the blanks and tabs at
// its end.
std::vector<std::string> ArgumentsAsMeant(const LaunchSettings& settings, LeadByteRule isLeadByte) {
    const auto meant = [isLeadByte](const std::string& text) {
        std::string kept;
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (isLeadByte && i + 1 < text.size() &&
                isLeadByte(static_cast<unsigned char>(text[i]))) {
                kept += text.substr(i++, 2);
            } else if (text[i] != '"') {
                kept += text[i];
            }
        }
        return kept;
    };
    std::vector<std::string> arguments{"bin/quorbel.exe", "-d", "-c" + meant(settings.playersText)};
    arguments.back().erase(arguments.back().find_last_not_of(" \t") + 1);
    if (!settings.serverName.empty()) {
        arguments.push_back("-n" + meant(settings.serverName));
    }
    if (!settings.serverPassword.empty()) {
        arguments.push_back("-p" + meant(settings.serverPassword));
    }
    return arguments;
}

// Every text of up to two bytes from the given bytes, in each field: what starts reaches the
// server as meant, and every refusal names a field, and that field is at fault: with its text
// made harmless, the refusal goes or names a later field.
void EveryRefusalNamesTheFieldAtFault(const std::string& bytes, LeadByteRule isLeadByte) {
    std::vector<std::string> texts{""};
    for (const char first : bytes) {
        texts.emplace_back(1, first);
        for (const char second : bytes) {
            texts.push_back(std::string{first, second});
        }
    }
    const std::vector<std::pair<const char*, std::string LaunchSettings::*>> fields{
        {"players text", &LaunchSettings::playersText},
        {"server name", &LaunchSettings::serverName},
        {"server password", &LaunchSettings::serverPassword}};
    const auto namedField = [&](const std::string& refusal) {
        for (std::size_t i = 0; i < fields.size(); ++i) {
            if (refusal.find(fields[i].first) != std::string::npos) {
                return i;
            }
        }
        return fields.size();
    };
    int refused = 0;
    for (const std::string& players : texts) {
        for (const std::string& name : texts) {
            for (const std::string& password : texts) {
                LaunchSettings settings = MakeSettings(2, 1, 2, players, name, password);
                const std::string refusal = Refusal(settings, isLeadByte);
                if (refusal.empty()) {
                    // What starts reaches the server as meant.
                    const std::vector<std::string> expected =
                        ArgumentsAsMeant(settings, isLeadByte);
                    EXPECT_EQ(SplitCommandLine(ServerCommandLine(settings), isLeadByte), expected)
                        << "[" << players << "] [" << name << "] [" << password << "]";
                    continue;
                }
                ++refused;
                const std::size_t field = namedField(refusal);
                ASSERT_LT(field, fields.size()) << refusal;
                settings.*fields[field].second = "x";
                const std::string after = Refusal(settings, isLeadByte);
                EXPECT_TRUE(after.empty() || namedField(after) > field)
                    << "[" << players << "] [" << name << "] [" << password << "]: " << refusal;
            }
        }
    }
    EXPECT_GT(refused, 0);
}

TEST(ServerSwitches, EveryRefusalNamesTheFieldAtFault) {
    EveryRefusalNamesTheFieldAtFault("a \t\"\\", nullptr);
}

// The same on code page 932, with a lead byte among the bytes: 83 5C is ソ, 83 22 a lead byte
// that takes the quote after it.
TEST(ServerSwitches, EveryRefusalNamesTheFieldAtFaultOn932) {
    EveryRefusalNamesTheFieldAtFault("a \"\\\x83", IsLeadByteOf932);
}

// The check judges each field's switch on its own; the server splits the whole line. Both agree
// on every line: a start goes ahead exactly when the whole line gives the server the texts as
// meant, also where a quote, backslashes, a blank or a first byte of two at the end of one switch
// runs into the next. Every combination of texts of up to two bytes, then longer random texts
// that can also spell switches of their own.
void AgreesWithTheWholeLine(const std::string& bytes, LeadByteRule isLeadByte) {
    int disagreements = 0;
    const auto check = [&](const std::string& players, const std::string& name,
                           const std::string& password) {
        const LaunchSettings settings = MakeSettings(2, 1, 2, players, name, password);
        const bool asMeant = SplitCommandLine(ServerCommandLine(settings), isLeadByte) ==
                             ArgumentsAsMeant(settings, isLeadByte);
        if (Refusal(settings, isLeadByte).empty() != asMeant && ++disagreements <= 10) {
            ADD_FAILURE() << (asMeant ? "refused" : "let through") << ": [" << players << "] ["
                          << name << "] [" << password << "]";
        }
    };
    std::vector<std::string> texts{""};
    for (const char first : bytes) {
        texts.emplace_back(1, first);
        for (const char second : bytes) {
            texts.push_back(std::string{first, second});
        }
    }
    for (const std::string& players : texts) {
        for (const std::string& name : texts) {
            for (const std::string& password : texts) {
                check(players, name, password);
            }
        }
    }
    const std::string letters = bytes + "-cnp";
    std::mt19937 random(24);
    const auto randomText = [&] {
        std::string text(random() % 8, ' ');
        for (char& c : text) {
            c = letters[random() % letters.size()];
        }
        return text;
    };
    for (int line = 0; line < 50000; ++line) {
        const std::string players = randomText();
        const std::string name = randomText();
        check(players, name, randomText());
    }
}

TEST(ServerSwitches, EachSwitchJudgedAloneAgreesWithTheWholeLine) {
    AgreesWithTheWholeLine("a \t\"\\", nullptr);
}

// The same on code page 932: 83 is a lead byte, 83 5C is ソ.
TEST(ServerSwitches, EachSwitchJudgedAloneAgreesWithTheWholeLineOn932) {
    AgreesWithTheWholeLine("a \t\"\\\x83\x5c", IsLeadByteOf932);
}

// A refused start runs nothing, for both launchers' "Start the server"; the window's next start
// goes ahead.
TEST(ServerStart, RefusedStartRunsNothing) {
    TemporaryDirectory folder;
    folder.WorkingIn();
    StandInGame game(folder.path());
    MemoryPasswordStore passwords;
    FormRules rules(passwords);
    EXPECT_THROW(rules.StartServer(MakeSettings(2, 1, 2, "4", R"(Lan Party\)", "secret"), true),
                 Exception);
    EXPECT_THROW(rules.StartServer(MakeSettings(2, 1, 2, "4 -w9999"), true), Exception);
    rules.StartServer(MakeSettings(2, 1, 2, "8", R"(My "Big" Server)", "secret"), true);
    ASSERT_TRUE(game.WaitForStarts(1));
    const auto starts = game.Starts();
    ASSERT_EQ(starts.size(), 1U);
    EXPECT_EQ(starts[0].arguments,
              (std::vector<std::string>{"-d", "-c8", "-nMy Big Server", "-psecret"}));
}
} // namespace
