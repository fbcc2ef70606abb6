#include "SettingsReader.h"

#include "EInOutError.h"
#include "IntegerText.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
constexpr std::size_t kBufferSize = 64 * 1024;
constexpr std::size_t kLongestNumber = 32;

bool IsSeparator(char c) {
    return static_cast<unsigned char>(c) <= 32;
}
// Asks for huge pages for the whole 2 MiB pages within a buffer. Filling a fresh buffer of many
// megabytes page by page can cost more than reading the file into it; huge pages need 512 times
// fewer page faults. Only a hint: where the system has none, nothing changes.
void AdviseHugePages(char* data, std::size_t length) {
#ifdef MADV_HUGEPAGE
    constexpr std::uintptr_t kHugePage = std::uintptr_t{2} << 20;
    const auto start = (reinterpret_cast<std::uintptr_t>(data) + kHugePage - 1) & ~(kHugePage - 1);
    const auto end = (reinterpret_cast<std::uintptr_t>(data) + length) & ~(kHugePage - 1);
    if (end > start) {
        ::madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
    }
#else
    (void)data;
    (void)length;
#endif
}
} // namespace

SettingsReader::SettingsReader(int fd) : fd_(fd), buffer_(kBufferSize) {
    struct stat status {};
    if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode)) {
        fileSize_ = static_cast<std::size_t>(status.st_size);
    }
}

bool SettingsReader::Fill() {
    if (position_ < end_) {
        return true;
    }
    while (!atEnd_) {
        const ssize_t got = ::read(fd_, buffer_.data(), buffer_.size());
        if (got > 0) {
            position_ = 0;
            end_ = static_cast<std::size_t>(got);
            bytesRead_ += end_;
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
        // A long line: make room for the rest of the file at once, rather than growing the text
        // (and copying it) again and again.
        if (fileSize_ > bytesRead_ && text.capacity() < text.size() + fileSize_ - bytesRead_) {
            text.reserve(text.size() + fileSize_ - bytesRead_);
            AdviseHugePages(text.data(), text.capacity());
        }
    }
    return text;
}
