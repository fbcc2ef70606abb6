/*
 * Finds the first row that begins with the typed text by comparing byte by byte, folding only A to
 * Z.
 */
#include "launch/ListCompletion.h"

#include <cstddef>

namespace {
char LowerLetter(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool BeginsWithIgnoringCase(std::string_view row, std::string_view typed) {
    // Keeps row[i] below within the row.
    if (row.size() < typed.size()) {
        return false;
    }
    for (std::size_t i = 0; i < typed.size(); ++i) {
        if (LowerLetter(row[i]) != LowerLetter(typed[i])) {
            return false;
        }
    }
    return true;
}
} // namespace

int CompletedRow(std::string_view typed, const std::vector<std::string>& rows) {
    if (typed.empty()) {
        return -1;
    }
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Row order decides between matches: among kResolutions "1280 x 7" gives row 5, not 6.
        if (BeginsWithIgnoringCase(rows[i], typed)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}
