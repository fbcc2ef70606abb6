// The rule that decides which texts a code page holds as themselves, on the code pages of Western
// Europe (1252), Cyrillic (1251), Japanese (932) and UTF-8, whatever this system's own one is.

#include "launch/windows/CodePageText.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace {
struct OutsideCase {
    const char* name;
    const wchar_t* text;
    unsigned codePage;
    std::optional<TextSpan> outside;
};

void PrintTo(const OutsideCase& c, std::ostream* out) {
    *out << c.name;
}

class FirstCharacterOutsideTest : public testing::TestWithParam<OutsideCase> {};

TEST_P(FirstCharacterOutsideTest, FindsTheFirstCharacterThatDoesNotComeBack) {
    const OutsideCase& c = GetParam();
    const auto outside = FirstCharacterOutside(c.text, c.codePage);
    ASSERT_EQ(outside.has_value(), c.outside.has_value());
    if (outside) {
        EXPECT_EQ(outside->position, c.outside->position);
        EXPECT_EQ(outside->length, c.outside->length);
    }
}

constexpr std::optional<TextSpan> kFits = std::nullopt;

INSTANTIATE_TEST_SUITE_P(
    Cases, FirstCharacterOutsideTest,
    testing::Values(
        OutsideCase{"Empty", L"", 1252, kFits},
        OutsideCase{"Ascii", L"My Quorbel Server \"quotes\" \\", 1252, kFits},
        OutsideCase{"WesternLettersAndEuroOn1252", L"caf\u00e9 \u00c4\u00d6\u00dc \u20ac \u00ff",
                    1252, kFits},
        // 0x81 has no letter in 1252, and still comes back as the same byte.
        OutsideCase{"ControlCharacterOfAnUnusedByteOn1252", L"a\u0081b", 1252, kFits},
        OutsideCase{"CyrillicOn1252", L"\u0421\u0435\u0440\u0432\u0435\u0440", 1252,
                    TextSpan{0, 1}},
        OutsideCase{"KanjiAfterLatinOn1252", L"ab \u6771\u4eac caf\u00e9", 1252, TextSpan{3, 1}},
        // The code page would give "a" and "A", look-alikes: not the text.
        OutsideCase{"BestFitOn1252", L"x\u0101", 1252, TextSpan{1, 1}},
        OutsideCase{"FullWidthLetterOn1252", L"\uff21", 1252, TextSpan{0, 1}},
        OutsideCase{"SurrogatePairOn1252", L"a\U0001F600b", 1252, TextSpan{1, 2}},
        OutsideCase{"CyrillicAndEuroOn1251", L"\u043f\u0430\u0440\u043e\u043b\u044c\u20ac1", 1251,
                    kFits},
        OutsideCase{"AccentOn1251", L"\u0421\u0435\u0440\u0432\u0435\u0440 caf\u00e9", 1251,
                    TextSpan{10, 1}},
        OutsideCase{"KanjiAndKanaOn932", L"\u6771\u4eac \u30a2\u30ea\u30fc\u30ca", 932, kFits},
        OutsideCase{"AccentOn932", L"\u6771\u4eac caf\u00e9", 932, TextSpan{6, 1}},
        OutsideCase{"EverythingOnUtf8", L"\u0421 \u6771 \u00e9 \U0001F600", 65001, kFits},
        OutsideCase{"LoneSurrogateOnUtf8", L"ab\xd800 c", 65001, TextSpan{2, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

// A long text is searched in pieces: the character is found wherever it lies, also as a surrogate
// pair across the boundary of two pieces.
TEST(FirstCharacterOutside, LongTexts) {
    std::wstring text(1'000'000, L'a');
    EXPECT_FALSE(FirstCharacterOutside(text, 1252));
    text += L"\u0414";
    const auto last = FirstCharacterOutside(text, 1252);
    ASSERT_TRUE(last);
    EXPECT_EQ(last->position, 1'000'000U);
    for (std::size_t position : {4095U, 4096U, 8191U}) {
        std::wstring pair(10000, L'b');
        pair.replace(position, 2, L"\U0001F600");
        const auto found = FirstCharacterOutside(pair, 1252);
        ASSERT_TRUE(found) << position;
        EXPECT_EQ(found->position, position);
        EXPECT_EQ(found->length, 2U);
    }
}

TEST(CodePointName, WritesTheCodePoint) {
    EXPECT_EQ(CodePointName(L"\u0421"), "U+0421");
    EXPECT_EQ(CodePointName(L"\u00e9"), "U+00E9");
    EXPECT_EQ(CodePointName(L"\U0001F600"), "U+1F600");
    EXPECT_EQ(CodePointName(L"\xd800"), "U+D800");
}
} // namespace
