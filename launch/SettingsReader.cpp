#include "launch/SettingsReader.h"

#include "launch/EInOutError.h"
#include "launch/IntegerText.h"

#include <algorithm>

namespace {
constexpr std::size_t kLongestNumber = 32;

bool IsSeparator(char c) {
    return static_cast<unsigned char>(c) <= 32;
}
} // namespace

std::int32_t SettingsReader::ReadNumber() {
    while (position_ < bytes_.size() && IsSeparator(bytes_[position_])) {
        ++position_;
    }
    const std::size_t start = position_;
    const std::size_t limit = std::min(bytes_.size(), start + kLongestNumber);
    while (position_ < limit && !IsSeparator(bytes_[position_])) {
        ++position_;
    }
    if (position_ == start) {
        return 0; // the end of the data
    }
    if (const auto value = ParseInteger(bytes_.substr(start, position_ - start))) {
        return *value;
    }
    throw EInOutError(EInOutError::kInvalidNumericInput);
}

void SettingsReader::SkipLine() {
    const std::size_t lf = bytes_.find('\n', position_);
    position_ = lf == std::string_view::npos ? bytes_.size() : lf + 1;
}

std::string SettingsReader::ReadText() {
    const std::size_t lf = bytes_.find('\n', position_);
    const std::size_t lineEnd = lf == std::string_view::npos ? bytes_.size() : lf;
    std::string text;
    text.reserve(lineEnd - position_);
    while (position_ < lineEnd) {
        const std::size_t cr = bytes_.find('\r', position_);
        const std::size_t pieceEnd = std::min(cr, lineEnd);
        text.append(bytes_.substr(position_, pieceEnd - position_));
        position_ = pieceEnd < lineEnd ? pieceEnd + 1 : lineEnd;
    }
    return text;
}
