/*
 * Checks how one command-line string is cut into arguments, by tables of lines and the exact
 * arguments that each must give. The first suite passes the line alone; the second also passes a
 * rule that tells which bytes begin a two-byte character, so that a second byte of 0x5C is not
 * taken for a backslash. Both compare the whole vector, so the number of arguments, their order
 * and each byte count, and the program name is the first of them.
 */
#include "launch/CommandLineSplit.h"

#include "tests/support/CodePageLeadBytes.h"

#include <gtest/gtest.h>

namespace {
// The name becomes part of the test's name, so it must be unique in its table and hold letters,
// digits and underscores only, as GoogleTest demands.
struct SplitCase {
    const char* name;
    // Built from a literal, so it ends before the first zero byte; bytes above 0x7F go in as they
    // stand.
    std::string line;
    // Holds the program name too; an empty line gives no arguments at all, not one empty argument.
    std::vector<std::string> arguments;
};

class SplitCommandLineTest : public testing::TestWithParam<SplitCase> {};

TEST_P(SplitCommandLineTest, SplitsAsWindowsDoes) {
    EXPECT_EQ(SplitCommandLine(GetParam().line), GetParam().arguments);
}

// Backslashes count only before a quote. Three of them and a quote give one backslash and a plain
// quote, so the blank in a\\\"b c still separates; four give two backslashes, and the quote opens
// a run that keeps its blank. A doubled quote inside a run gives one quote and the run goes on,
// but in -n"a "b"" the run has closed before b, so the last two quotes open and close an empty
// one. In the program name backslashes are plain even before a quote.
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

struct LeadByteCase {
    const char* name;
    // With nullptr no byte is a lead byte, and each 0x5C counts as a backslash.
    LeadByteRule isLeadByte;
    // A hex escape takes in every hex digit that follows it, so a new case with a letter from a to
    // f or a digit right after one must split the literal there.
    std::string line;
    std::vector<std::string> arguments;
};

class SplitWithLeadBytesTest : public testing::TestWithParam<LeadByteCase> {};

TEST_P(SplitWithLeadBytesTest, SplitsAsTheCodePagesRuntimeDoes) {
    // For -n"\x83\x5c" -p"x" the 932 rule takes 83 5C as one character, so the quote after it
    // closes the run and -px stands alone. Without the rule 5C escapes that quote, the run goes on
    // over the blank, and both options end up in one argument.
    EXPECT_EQ(SplitCommandLine(GetParam().line, GetParam().isLeadByte), GetParam().arguments);
}

// Characters whose second byte is 0x5C, the backslash's: on 932 ソ 83 5C, 表 95 5C, 能 94 5C,
// 十 8F 5C; on 936 嘰 87 5C.
INSTANTIATE_TEST_SUITE_P(
    Lines, SplitWithLeadBytesTest,
    testing::Values(
        LeadByteCase{"KatakanaSoBeforeTheClosingQuoteOn932",
                     IsLeadByteOf932,
                     "p -n\"\x83\x5c\" -p\"x\"",
                     {"p", "-n\x83\x5c", "-px"}},
        LeadByteCase{"FourKanjiEndingInTheirSecondByteOn932",
                     IsLeadByteOf932,
                     "p -n\"\x95\x5c\x94\x5c\x8f\x5c\" -p\"\x95\x5c\"",
                     {"p", "-n\x95\x5c\x94\x5c\x8f\x5c", "-p\x95\x5c"}},
        LeadByteCase{"GbkCharacterBeforeTheClosingQuoteOn936",
                     IsLeadByteOf936,
                     "p -n\"\x87\x5c\" -p\"x\"",
                     {"p", "-n\x87\x5c", "-px"}},
        // Without the rule (UTF-8, or another code page) the same bytes escape the quote.
        LeadByteCase{"SameBytesWithoutLeadBytes",
                     nullptr,
                     "p -n\"\x83\x5c\" -p\"x\"",
                     {"p", "-n\x83\" -px"}},
        // 0xB1 is a character of one byte on 932 (half-width ｱ): its backslash is one.
        LeadByteCase{"HalfWidthKanaAndARealBackslashOn932",
                     IsLeadByteOf932,
                     "p -n\"\xb1\x5c\" -p\"x\"",
                     {"p", "-n\xb1\" -px"}},
        LeadByteCase{"RealBackslashAfterSoStillEscapesOn932",
                     IsLeadByteOf932,
                     "p -n\"\x83\x5c\\\" -p\"x\"",
                     {"p", "-n\x83\x5c\" -px"}},
        LeadByteCase{"EvenRealBackslashesAfterSoOn932",
                     IsLeadByteOf932,
                     "p -n\"\x83\x5c\\\\\" x",
                     {"p", "-n\x83\x5c\\", "x"}},
        // The byte after a lead byte belongs to its character, whatever it is.
        LeadByteCase{"QuoteAfterALeadByteOn932",
                     IsLeadByteOf932,
                     "p -n\"\xe9\" -p\"x\"",
                     {"p", "-n\xe9\" -px"}},
        LeadByteCase{"BlankAfterALeadByteOn932", IsLeadByteOf932, "p a\x81 b", {"p", "a\x81 b"}},
        LeadByteCase{"LeadByteLastOnTheLineOn932", IsLeadByteOf932, "p a\x83", {"p", "a\x83"}},
        LeadByteCase{"QuotedProgramNameWithSoOn932",
                     IsLeadByteOf932,
                     "\"bin\\\x83\x5c\\q.exe\" x",
                     {"bin\\\x83\x5c\\q.exe", "x"}}),
    [](const testing::TestParamInfo<LeadByteCase>& info) { return info.param.name; });
} // namespace
