#include "launch/SettingsReader.h"

#include "launch/EInOutError.h"
#include "launch/IntegerText.h"

#include <algorithm>

namespace {
constexpr std::size_t kLongestNumber = 32;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool IsSeparator(char c) {
    return static_cast<unsigned char>(c) <= 32;
}
} // namespace

SettingsReader::SettingsReader(std::string_view bytes) : bytes_(bytes) {
    if (bytes_.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
        position_ = kByteOrderMark.size();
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

std::string_view SettingsReader::NumberRun() {
    while (position_ < bytes_.size() && IsSeparator(bytes_[position_])) {
        ++position_;
    }
    const std::size_t start = position_;
    const std::size_t limit = std::min(bytes_.size(), start + kLongestNumber);
    while (position_ < limit && !IsSeparator(bytes_[position_])) {
        ++position_;
    }
    return bytes_.substr(start, position_ - start);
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
