#include "launch/CommandLineSplit.h"

#include <gtest/gtest.h>

namespace {
struct SplitCase {
    const char* name;
    std::string line;
    std::vector<std::string> arguments;
};

class SplitCommandLineTest : public testing::TestWithParam<SplitCase> {};

TEST_P(SplitCommandLineTest, SplitsAsWindowsDoes) {
    EXPECT_EQ(SplitCommandLine(GetParam().line), GetParam().arguments);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, SplitCommandLineTest,
    testing::Values(
        // The examples of the Microsoft C runtime's documentation, behind a program name.
        SplitCase{"DocQuotedWord", R"(p "abc" d e)", {"p", "abc", "d", "e"}},
        SplitCase{
            "DocBackslashesBeforeLetter", R"(p a\\\b d"e f"g h)", {"p", R"(a\\\b)", "de fg", "h"}},
        SplitCase{"DocOddBackslashesBeforeQuote", R"(p a\\\"b c d)", {"p", R"(a\"b)", "c", "d"}},
        SplitCase{
            "DocEvenBackslashesBeforeQuote", R"(p a\\\\"b c" d e)", {"p", R"(a\\b c)", "d", "e"}},
        SplitCase{"DocDoubledQuoteInsideRun", R"(p a"b"" c d)", {"p", R"(ab" c d)"}},
        // The launcher's own lines.
        SplitCase{"GameDefaults",
                  "bin/quorbel.exe -w1024 -h768 -f2",
                  {"bin/quorbel.exe", "-w1024", "-h768", "-f2"}},
        SplitCase{"GameWithoutResolution", "bin/quorbel.exe  -f2", {"bin/quorbel.exe", "-f2"}},
        SplitCase{"ServerDefaults",
                  R"(bin/quorbel.exe -d -c4 -n"My Quorbel Server")",
                  {"bin/quorbel.exe", "-d", "-c4", "-nMy Quorbel Server"}},
        SplitCase{"ServerEmptyPlayers",
                  R"(bin/quorbel.exe -d -c -n" ")",
                  {"bin/quorbel.exe", "-d", "-c", "-n "}},
        SplitCase{"QuoteInsideName",
                  R"(bin/quorbel.exe -n"a "b"" -p"x")",
                  {"bin/quorbel.exe", "-na b", "-px"}},
        SplitCase{"UnclosedQuoteEndsLastArgument", "p -n\"open  end", {"p", "-nopen  end"}},
        SplitCase{"EmptyQuotedArgument", R"(p "" x)", {"p", "", "x"}},
        SplitCase{"TabsSeparate", "p\ta\t\t b", {"p", "a", "b"}},
        SplitCase{"TrailingBlanks", "p a  ", {"p", "a"}},
        SplitCase{"NewlineIsNoSeparator", "p a\nb", {"p", "a\nb"}},
        SplitCase{"TrailingBackslashes", R"(p a\\)", {"p", R"(a\\)"}},
        SplitCase{"QuotedProgramName", R"("my dir\prog" x)", {R"(my dir\prog)", "x"}},
        SplitCase{"ProgramNameKeepsBackslashes", R"(c:\a\\"b c" d)", {R"(c:\a\\b c)", "d"}},
        SplitCase{"EightBitBytes", "p \xe9t\xff\x01", {"p", "\xe9t\xff\x01"}},
        SplitCase{"EmptyLine", "", {}}),
    [](const testing::TestParamInfo<SplitCase>& info) { return info.param.name; });
} // namespace
