/*
 * Runs ErrorBoxText over a table of messages and compares each result with the exact text
 * expected.
 */
#include "launch/ErrorBoxText.h"

#include <gtest/gtest.h>

// The error box's text for a message, byte for byte: a period after a last byte above 46, the
// message as it is otherwise.
namespace {
struct BoxTextCase {
    const char* name;
    std::string message;
    std::string text;
};

// Makes GoogleTest print a case by its name, found through the type's namespace.
void PrintTo(const BoxTextCase& c, std::ostream* out) {
    *out << c.name;
}

class ErrorBoxTextTest : public testing::TestWithParam<BoxTextCase> {};

TEST_P(ErrorBoxTextTest, EndsAsTheBoxShowsIt) {
    EXPECT_EQ(ErrorBoxText(GetParam().message), GetParam().text);
}

// The slash (47) and the period (46) sit on either side of the limit. The byte 0xBC counts as 188,
// so it gets a period; compared as a signed char it would be negative and get none. An empty
// message has no last byte to look at and stays empty.
INSTANTIATE_TEST_SUITE_P(
    Messages, ErrorBoxTextTest,
    testing::Values(BoxTextCase{"EndsInALetter", "File access denied", "File access denied."},
                    BoxTextCase{"EndsInADigit", "Error 32", "Error 32."},
                    BoxTextCase{"EndsInASlashCode47", "bin/", "bin/."},
                    BoxTextCase{"EndsInAByteAbove127", "Zugriff verweigert f\xC3\xBC",
                                "Zugriff verweigert f\xC3\xBC."},
                    BoxTextCase{"EndsInAPeriod", "Done.", "Done."},
                    BoxTextCase{"EndsInAHyphenCode45", "a -", "a -"},
                    BoxTextCase{"EndsInABlank", "Trailing ", "Trailing "},
                    BoxTextCase{"EndsInAnExclamationMark", "Stop!", "Stop!"},
                    BoxTextCase{"EndsInAParenthesis", "(code 5)", "(code 5)"},
                    BoxTextCase{"EndsInALineBreak", "Two\nlines\n", "Two\nlines\n"},
                    BoxTextCase{"OnlyAPeriod", ".", "."}, BoxTextCase{"Empty", "", ""}),
    [](const testing::TestParamInfo<BoxTextCase>& info) { return std::string(info.param.name); });
} // namespace
