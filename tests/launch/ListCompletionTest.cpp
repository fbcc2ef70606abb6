// What typing in an editable list completes to.

#include "launch/ListCompletion.h"
#include "launch/FormDesign.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {
// One list, the text typed into it and the row expected; a failed check prints `name` to tell the
// cases apart.
struct Typed {
    const char* name;
    std::vector<std::string> rows;
    const char* typed;
    int row; // completed to; -1 for none
};

// Keeps the table's order, so an index into the result is also the row's index in the table.
template <typename Table> std::vector<std::string> Rows(const Table& table) {
    std::vector<std::string> rows;
    for (const auto& row : table)
        rows.emplace_back(row);
    return rows;
}
} // namespace

TEST(ListCompletion, TypedTextCompletesToTheFirstRowBeginningWithIt) {
    // The numbers expected below are positions in these two tables, so inserting or moving a row
    // there changes them.
    const std::vector<std::string> resolutions = Rows(kResolutionLabels);
    const std::vector<std::string> details = Rows(kDetailLevels);
    // Empty text gives -1 although every row begins with it. The sign cases guard the case
    // folding: `[` (0x5B) and `{` (0x7B) differ by 0x20, just as `A` and `a` do, so folding that
    // bit without checking for a letter would match "A[" to "a{b".
    const Typed cases[] = {
        {"empty text", resolutions, "", -1},
        {"one digit", resolutions, "6", 0},
        {"several rows begin with it: the first", resolutions, "128", 4},
        {"a later row's longer beginning", resolutions, "1280 x 7", 5},
        {"the whole row", resolutions, "800 x 600", 1},
        {"longer than the row", resolutions, "800 x 6000", -1},
        {"found inside a row, not at its start", resolutions, "x 600", -1},
        {"a blank", resolutions, " ", -1},
        {"lower case against upper", details, "low", 0},
        {"upper case against lower", details, "MEDIUM DETAIL", 1},
        {"mixed case", details, "mAxImUm d", 3},
        {"no such row", details, "Ultra", -1},
        {"an empty list", {}, "L", -1},
        {"an empty row passed over", {"", "Low"}, "l", 1},
        {"signs are no letters: [ is not {", {"a{b"}, "A[", -1},
        {"signs are no letters: @ is not `", {"`x"}, "@", -1},
        {"letters beyond A to Z compared as they are", {"\xC3\xA9t\xC3\xA9"}, "\xC3\x89", -1},
        {"the same bytes beyond A to Z", {"\xC3\xA9t\xC3\xA9"}, "\xC3\xA9t", 0},
    };
    for (const Typed& c : cases) {
        EXPECT_EQ(CompletedRow(c.typed, c.rows), c.row) << c.name;
    }
}
