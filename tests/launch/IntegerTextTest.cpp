/*
 * Checks ParseInteger against tables of texts, each paired with the 32-bit value it must give or
 * with an empty optional when the text must be refused. One parameterized test body serves two
 * suites, Forms for accepted texts and Invalid for refused ones, so a new case is one more row.
 */
#include "launch/IntegerText.h"

#include <gtest/gtest.h>

namespace {
struct IntegerCase {
    // Becomes the last part of the test's name, so it must be unique within its suite and hold
    // only letters, digits and underscores.
    const char* name;
    const char* text;
    // Empty means refused, which differs from a parsed 0: "0" and "-0" must hold a value.
    std::optional<std::int32_t> value;
};

// googletest finds this by argument-dependent lookup, so it must stay in the namespace of
// IntegerCase.
void PrintTo(const IntegerCase& c, std::ostream* out) {
    *out << c.name;
}

class ParseIntegerTest : public testing::TestWithParam<IntegerCase> {};

TEST_P(ParseIntegerTest, ReadsTheWholeText) {
    EXPECT_EQ(ParseInteger(GetParam().text), GetParam().value);
}

const std::optional<std::int32_t> kInvalid;

// Decimal must fit the signed range, while hex may fill all 32 bits and is taken as a bit pattern:
// $FFFFFFFF is -1. A minus then negates modulo 2^32, so -$FFFFFFFF gives 1 and -$80000000 stays
// INT32_MIN.
INSTANTIATE_TEST_SUITE_P(
    Forms, ParseIntegerTest,
    testing::Values(IntegerCase{"Plain", "5", 5}, IntegerCase{"Negative", "-1", -1},
                    IntegerCase{"PlusSign", "+5", 5}, IntegerCase{"MinusZero", "-0", 0},
                    IntegerCase{"LeadingZeros", "0005", 5}, IntegerCase{"DollarHex", "$1f", 31},
                    IntegerCase{"LowerX", "x1F", 31}, IntegerCase{"UpperX", "X10", 16},
                    IntegerCase{"ZeroX", "0x10", 16}, IntegerCase{"ZeroUpperX", "0XfF", 255},
                    IntegerCase{"HexLeadingZeros", "$0000000000FF", 255},
                    IntegerCase{"SignedHex", "-$10", -16}, IntegerCase{"PlusHex", "+0x7", 7},
                    IntegerCase{"Largest", "2147483647", INT32_MAX},
                    IntegerCase{"Smallest", "-2147483648", INT32_MIN},
                    IntegerCase{"AllBitsSet", "$FFFFFFFF", -1},
                    IntegerCase{"TopBitSet", "$80000000", INT32_MIN},
                    IntegerCase{"NegatedAllBits", "-$FFFFFFFF", 1},
                    IntegerCase{"NegatedTopBit", "-$80000000", INT32_MIN},
                    IntegerCase{"ZeroAlone", "0", 0}),
    [](const testing::TestParamInfo<IntegerCase>& info) { return info.param.name; });

// $100000000 needs 33 bits, one more than hex may use. HighByte is written as two literals because
// a hex escape takes every hex digit after it: "\xA05" would be one escape too large for a char.
INSTANTIATE_TEST_SUITE_P(
    Invalid, ParseIntegerTest,
    testing::Values(
        IntegerCase{"Empty", "", kInvalid}, IntegerCase{"SignAlone", "-", kInvalid},
        IntegerCase{"TwoSigns", "+-5", kInvalid}, IntegerCase{"PrefixAlone", "$", kInvalid},
        IntegerCase{"ZeroXAlone", "0x", kInvalid}, IntegerCase{"SignAfterPrefix", "$-5", kInvalid},
        IntegerCase{"LettersAfterDigits", "5abc", kInvalid},
        IntegerCase{"HexDigitsWithoutPrefix", "1f", kInvalid},
        IntegerCase{"DecimalPoint", "1.5", kInvalid}, IntegerCase{"Exponent", "1e3", kInvalid},
        IntegerCase{"PrefixAfterZeros", "00x10", kInvalid},
        IntegerCase{"NotHexDigit", "$1g", kInvalid},
        IntegerCase{"AboveLargest", "2147483648", kInvalid},
        IntegerCase{"BelowSmallest", "-2147483649", kInvalid},
        IntegerCase{"PlusAboveLargest", "+2147483648", kInvalid},
        IntegerCase{"HexBeyond32Bits", "$100000000", kInvalid},
        IntegerCase{"FarTooLarge", "99999999999999999999999999999999", kInvalid},
        IntegerCase{"Word", "Fullscreen", kInvalid},
        IntegerCase{"HighByte",
                    "\xA0"
                    "5",
                    kInvalid}),
    [](const testing::TestParamInfo<IntegerCase>& info) { return info.param.name; });
} // namespace
