#include "SettingsReader.h"

#include "EInOutError.h"
#include "IntegerText.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace {
constexpr std::size_t kBufferSize = 64 * 1024;
constexpr std::size_t kLongestNumber = 32;

bool IsSeparator(char c) {
    return static_cast<unsigned char>(c) <= 32;
}
} // namespace

SettingsReader::SettingsReader(int fd) : fd_(fd), buffer_(kBufferSize) {}

bool SettingsReader::Fill() {
    if (position_ < end_) {
        return true;
    }
    while (!atEnd_) {
        const ssize_t got = ::read(fd_, buffer_.data(), buffer_.size());
        if (got > 0) {
            position_ = 0;
            end_ = static_cast<std::size_t>(got);
            return true;
        }
        if (got == 0) {
            atEnd_ = true;
        } else if (errno != EINTR) {
            throw EInOutError::FromSystemError(errno);
        }
    }
    return false;
}

std::int32_t SettingsReader::ReadNumber() {
    while (Fill() && IsSeparator(buffer_[position_])) {
        ++position_;
    }
    if (!Fill()) {
        return 0;
    }
    std::string digits;
    while (digits.size() < kLongestNumber && Fill() && !IsSeparator(buffer_[position_])) {
        digits.push_back(buffer_[position_++]);
    }
    if (const auto value = ParseInteger(digits)) {
        return *value;
    }
    throw EInOutError(EInOutError::kInvalidNumericInput);
}

void SettingsReader::SkipLine() {
    while (Fill()) {
        const char* start = buffer_.data() + position_;
        if (const void* lf = std::memchr(start, '\n', end_ - position_)) {
            position_ += static_cast<const char*>(lf) - start + 1;
            return;
        }
        position_ = end_;
    }
}

std::string SettingsReader::ReadText() {
    std::string text;
    while (Fill()) {
        const char* start = buffer_.data() + position_;
        const char* stop = buffer_.data() + end_;
        const char* lf = static_cast<const char*>(std::memchr(start, '\n', stop - start));
        const char* lineEnd = lf ? lf : stop;
        for (const char* piece = start; piece < lineEnd;) {
            const char* cr = static_cast<const char*>(std::memchr(piece, '\r', lineEnd - piece));
            const char* pieceEnd = cr ? cr : lineEnd;
            text.append(piece, pieceEnd);
            piece = cr ? cr + 1 : lineEnd;
        }
        position_ = lineEnd - buffer_.data();
        if (lf) {
            break;
        }
    }
    return text;
}
