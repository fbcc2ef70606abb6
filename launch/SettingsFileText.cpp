/*
 * Recognises a UTF-16 byte-order mark and turns the text after it into 8-bit text, one line at a
 * time. The outcome is a pair that a reader is built from: the text, and what lies beyond its last
 * byte, which decides whether reaching that end is normal or an error.
 */
#include "launch/SettingsFileText.h"

#include "launch/Utf16Text.h"

#include <optional>

namespace {
enum class ByteOrder { None, Little, Big };

ByteOrder Utf16ByteOrder(std::string_view bytes) {
    if (bytes.substr(0, 2) == "\xFF\xFE") {
        return ByteOrder::Little;
    }
    if (bytes.substr(0, 2) == "\xFE\xFF") {
        return ByteOrder::Big;
    }
    return ByteOrder::None;
}

char16_t UnitAt(std::string_view bytes, std::size_t at, ByteOrder order) {
    // Without the unsigned cast a byte from 80 up could turn negative and fill the upper half of
    // the unit with ones. Little-endian 0A 00 gives 0x000A, a line feed.
    const auto first = static_cast<unsigned char>(bytes[at]);
    const auto second = static_cast<unsigned char>(bytes[at + 1]);
    return static_cast<char16_t>(order == ByteOrder::Little ? first | second << 8
                                                            : first << 8 | second);
}
} // namespace

SettingsFileText::SettingsFileText(std::string_view bytes, bool whole)
    : text_(bytes), end_(whole ? SettingsReader::End::OfFile : SettingsReader::End::Cut) {
    const ByteOrder order = Utf16ByteOrder(bytes);
    if (order == ByteOrder::None) {
        return;
    }
    const std::string_view units = bytes.substr(2);
    const std::size_t unitsEnd = units.size() - units.size() % 2;
    std::u16string line;
    for (std::size_t at = 0; at < unitsEnd; at += 2) {
        line += UnitAt(units, at, order);
        const bool lastUnit = at + 2 == unitsEnd;
        if (line.back() != u'\n' && !(lastUnit && whole && unitsEnd == units.size())) {
            continue; // a line is converted once it is whole
        }
        const std::optional<std::string> text = SystemTextOfUtf16(line);
        if (!text) {
            end_ = SettingsReader::End::Unconvertible;
            break;
        }
        converted_ += *text;
        line.clear();
    }
    // A line left over is cut short (the bytes end before it does) or ends in half a character.
    if (end_ == SettingsReader::End::OfFile && (!line.empty() || unitsEnd != units.size())) {
        end_ = SettingsReader::End::Unconvertible;
    }
    // The view is taken only now because appending to converted_ may move its storage.
    text_ = converted_;
}
