#include "window/ByteText.h"

namespace {
constexpr char16_t kEscapeBase = 0xDC00; // a stray byte b is held as U+DC00 + b, b >= 0x80

// The character of the valid UTF-8 sequence at bytes[i] and its length, or a length of 0 when
// there is none.
struct Sequence {
    char32_t code;
    std::size_t length;
};

Sequence Utf8Sequence(const std::string& bytes, std::size_t i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(bytes[k]); };
    const unsigned char lead = byte(i);
    std::size_t length;
    char32_t lowest;
    if (lead < 0x80) {
        return {lead, 1};
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, lowest = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, lowest = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, lowest = 0x10000;
    } else {
        return {0, 0};
    }
    if (i + length > bytes.size()) {
        return {0, 0};
    }
    char32_t code = lead & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) {
            return {0, 0};
        }
        code = (code << 6) | (byte(i + k) & 0x3F);
    }
    // Overlong forms, surrogates and values beyond Unicode are not valid UTF-8.
    if (code < lowest || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) {
        return {0, 0};
    }
    return {code, length};
}
} // namespace

// Decoded here rather than by QString::fromUtf8, which drops a byte-order mark at the start.
QString TextFromBytes(const std::string& bytes) {
    QString text;
    text.reserve(static_cast<qsizetype>(bytes.size()));
    for (std::size_t i = 0; i < bytes.size();) {
        const Sequence sequence = Utf8Sequence(bytes, i);
        if (sequence.length == 0) {
            text.append(
                QChar(static_cast<char16_t>(kEscapeBase + static_cast<unsigned char>(bytes[i]))));
            ++i;
        } else if (sequence.code < 0x10000) {
            text.append(QChar(static_cast<char16_t>(sequence.code)));
            i += sequence.length;
        } else {
            text.append(QChar(QChar::highSurrogate(sequence.code)));
            text.append(QChar(QChar::lowSurrogate(sequence.code)));
            i += sequence.length;
        }
    }
    return text;
}

std::string BytesFromText(const QString& text) {
    const auto isEscape = [](QChar c) {
        return c.unicode() >= kEscapeBase + 0x80 && c.unicode() <= kEscapeBase + 0xFF;
    };
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(text.size()));
    qsizetype i = 0;
    while (i < text.size()) {
        qsizetype end = i;
        while (end < text.size() && !isEscape(text.at(end))) {
            ++end;
        }
        const QByteArray run = QStringView(text).mid(i, end - i).toUtf8();
        bytes.append(run.constData(), static_cast<std::size_t>(run.size()));
        if (end < text.size()) {
            bytes += static_cast<char>(text.at(end).unicode() - kEscapeBase);
            ++end;
        }
        i = end;
    }
    return bytes;
}
