/*
 * Walks a cursor over the bytes of the settings file, taking numbers and texts from it. Reading a
 * value leaves the cursor on its line, and SkipLine moves it to the next, so a caller alternates
 * the two. Each step checks the distance from the line's start and whether the end of the bytes is
 * the file's real end.
 */
#include "launch/SettingsReader.h"

#include "launch/EInOutError.h"
#include "launch/IntegerText.h"

#include <algorithm>

namespace {
constexpr std::size_t kLongestNumber = 32;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool IsSeparator(char c) {
    // Where char is signed, bytes from 128 up are negative and would pass as separators without
    // the cast.
    return static_cast<unsigned char>(c) <= 32;
}

std::string LineOfTheFile(int line) {
    return "Line " + std::to_string(line) + " of launcher.ini";
}
} // namespace

SettingsReader::SettingsReader(std::string_view bytes, End end) : bytes_(bytes), end_(end) {
    if (bytes_.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
        position_ = kByteOrderMark.size();
    }
    // A byte-order mark does not count towards the first line's length.
    lineStart_ = position_;
}

void SettingsReader::RequireWithinLine(std::size_t end) const {
    // `end` is the position of the LF or the end of the bytes, so the LF itself is not counted:
    // 131072 bytes before it pass, 131073 throw.
    if (end - lineStart_ > kLongestLine || (end == bytes_.size() && end_ == End::Cut)) {
        throw EInOutError::UnreadableLine(LineOfTheFile(line_) + " is longer than " +
                                          std::to_string(kLongestLine) + " bytes");
    }
    if (end == bytes_.size() && end_ == End::Unconvertible) {
        throw EInOutError::UnreadableLine(
            LineOfTheFile(line_) +
            " holds characters that cannot be converted to the system's code page");
    }
}

std::int32_t SettingsReader::ReadNumber() {
    const std::string_view run = NumberRun();
    if (run.empty()) {
        return 0; // the end of the data
    }
    if (const auto value = ParseInteger(run)) {
        return *value;
    }
    throw EInOutError(EInOutError::kInvalidNumericInput);
}

void SettingsReader::PassNumber() {
    NumberRun();
}

// Line feeds passed here raise line_ but leave lineStart_ alone, so the error names the number's
// own line while the blank lines still count towards the bound. Stopping one byte beyond the bound
// is enough for the check to throw, without scanning the rest of a long blank stretch.
std::string_view SettingsReader::NumberRun() {
    // The blank lines before the number count as its line's bytes.
    const std::size_t separatorsEnd =
        std::min(bytes_.size(), lineStart_ + kLongestLine + 1 /* one beyond the bound */);
    while (position_ < separatorsEnd && IsSeparator(bytes_[position_])) {
        if (bytes_[position_] == '\n') {
            ++line_;
        }
        ++position_;
    }
    RequireWithinLine(position_);
    const std::size_t start = position_;
    // Of a run of 40 digits the first 32 are taken; without a SkipLine the next number would begin
    // with the other 8.
    const std::size_t limit = std::min(bytes_.size(), start + kLongestNumber);
    while (position_ < limit && !IsSeparator(bytes_[position_])) {
        ++position_;
    }
    RequireWithinLine(position_);
    return bytes_.substr(start, position_ - start);
}

void SettingsReader::SkipLine() {
    const std::size_t lf = bytes_.find('\n', position_);
    RequireWithinLine(lf == std::string_view::npos ? bytes_.size() : lf);
    position_ = lf == std::string_view::npos ? bytes_.size() : lf + 1;
    lineStart_ = position_;
    ++line_;
}

std::string SettingsReader::ReadText() {
    const std::size_t lf = bytes_.find('\n', position_);
    const std::size_t lineEnd = lf == std::string_view::npos ? bytes_.size() : lf;
    RequireWithinLine(lineEnd);
    std::string text;
    text.reserve(lineEnd - position_);
    while (position_ < lineEnd) {
        const std::size_t cr = bytes_.find('\r', position_);
        const std::size_t pieceEnd = std::min(cr, lineEnd);
        text.append(bytes_.substr(position_, pieceEnd - position_));
        // Steps over a CR inside the line but stops at the LF: "a", CR, "b", CR, LF gives "ab",
        // and a second call before SkipLine gives an empty text.
        position_ = pieceEnd < lineEnd ? pieceEnd + 1 : lineEnd;
    }
    return text;
}
