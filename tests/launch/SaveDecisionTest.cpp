// What a save does with the sixth line and the store, for every state a run can be in: a line that
// the run never saw stays as the file holds it, a password written by hand stays there until a
// store has taken it, and only a password that differs from the kept one is stored.

#include "launch/SaveDecision.h"

#include <gtest/gtest.h>

namespace {
using Known = SaveFacts::SixthLine;
using Kept = SaveFacts::Kept;
using Line = SaveChoices::SixthLine;

constexpr bool kTyped = false;
constexpr bool kEmptied = true;

struct SaveCase {
    const char* name;
    SaveFacts facts;
    SaveChoices choices;
};

void PrintTo(const SaveCase& c, std::ostream* out) {
    *out << c.name;
}

class SaveDecisionTest : public testing::TestWithParam<SaveCase> {};

TEST_P(SaveDecisionTest, ChoosesTheSixthLineTheStoreAndASecondWrite) {
    const SaveChoices choices = DecideSave(GetParam().facts);
    EXPECT_EQ(static_cast<int>(choices.sixthLine), static_cast<int>(GetParam().choices.sixthLine));
    EXPECT_EQ(choices.store, GetParam().choices.store);
    EXPECT_EQ(choices.writeAgain, GetParam().choices.writeAgain);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, SaveDecisionTest,
    testing::Values(
        // A sixth line that the run never saw stays, whatever the password does.
        SaveCase{"NeverReadTypedUnknown",
                 {Known::NeverRead, kTyped, Kept::Unknown},
                 {Line::AsInTheFile, true, false}},
        SaveCase{"NeverReadTypedAsKept",
                 {Known::NeverRead, kTyped, Kept::Same},
                 {Line::AsInTheFile, false, false}},
        SaveCase{"NeverReadTypedOther",
                 {Known::NeverRead, kTyped, Kept::Other},
                 {Line::AsInTheFile, true, false}},
        SaveCase{"NeverReadEmptiedUnknown",
                 {Known::NeverRead, kEmptied, Kept::Unknown},
                 {Line::AsInTheFile, false, false}},
        SaveCase{"NeverReadEmptiedAsKept",
                 {Known::NeverRead, kEmptied, Kept::Same},
                 {Line::AsInTheFile, false, false}},
        SaveCase{"NeverReadEmptiedOther",
                 {Known::NeverRead, kEmptied, Kept::Other},
                 {Line::AsInTheFile, true, false}},
        // An empty line stays empty; an empty field removes the kept password only where the
        // run knows it.
        SaveCase{"EmptyLineTypedUnknown",
                 {Known::Empty, kTyped, Kept::Unknown},
                 {Line::Empty, true, false}},
        SaveCase{"EmptyLineTypedAsKept",
                 {Known::Empty, kTyped, Kept::Same},
                 {Line::Empty, false, false}},
        SaveCase{
            "EmptyLineTypedOther", {Known::Empty, kTyped, Kept::Other}, {Line::Empty, true, false}},
        SaveCase{"EmptyLineEmptiedUnknown",
                 {Known::Empty, kEmptied, Kept::Unknown},
                 {Line::Empty, false, false}},
        SaveCase{"EmptyLineEmptiedAsKept",
                 {Known::Empty, kEmptied, Kept::Same},
                 {Line::Empty, false, false}},
        SaveCase{"EmptyLineEmptiedOther",
                 {Known::Empty, kEmptied, Kept::Other},
                 {Line::Empty, true, false}},
        // A password written by hand stays on the line until the store takes it, then the file
        // is written again without it; an emptied field takes it off at once.
        SaveCase{"HandWrittenTypedUnknown",
                 {Known::HandWritten, kTyped, Kept::Unknown},
                 {Line::HandWritten, true, true}},
        SaveCase{"HandWrittenTypedAsKept",
                 {Known::HandWritten, kTyped, Kept::Same},
                 {Line::HandWritten, false, false}},
        SaveCase{"HandWrittenTypedOther",
                 {Known::HandWritten, kTyped, Kept::Other},
                 {Line::HandWritten, true, true}},
        SaveCase{"HandWrittenEmptiedUnknown",
                 {Known::HandWritten, kEmptied, Kept::Unknown},
                 {Line::Empty, false, false}},
        SaveCase{"HandWrittenEmptiedAsKept",
                 {Known::HandWritten, kEmptied, Kept::Same},
                 {Line::Empty, false, false}},
        SaveCase{"HandWrittenEmptiedOther",
                 {Known::HandWritten, kEmptied, Kept::Other},
                 {Line::Empty, true, false}}),
    [](const testing::TestParamInfo<SaveCase>& info) { return info.param.name; });
} // namespace
