#include "window/ByteText.h"

namespace {
constexpr char16_t kEscapeBase = 0xDC00; // a stray byte b is held as U+DC00 + b, b >= 0x80

// The length of the valid UTF-8 sequence at bytes[i], or 0 when there is none.
std::size_t Utf8SequenceLength(const std::string& bytes, std::size_t i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(bytes[k]); };
    const unsigned char lead = byte(i);
    std::size_t length;
    char32_t lowest;
    if (lead < 0x80) {
        return 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, lowest = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, lowest = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, lowest = 0x10000;
    } else {
        return 0;
    }
    if (i + length > bytes.size()) {
        return 0;
    }
    char32_t code = lead & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) {
            return 0;
        }
        code = (code << 6) | (byte(i + k) & 0x3F);
    }
    // Overlong forms, surrogates and values beyond Unicode are not valid UTF-8.
    if (code < lowest || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) {
        return 0;
    }
    return length;
}
} // namespace

QString TextFromBytes(const std::string& bytes) {
    QString text;
    text.reserve(static_cast<qsizetype>(bytes.size()));
    std::size_t i = 0;
    while (i < bytes.size()) {
        // A run of valid UTF-8 converts at once; a stray byte after it is escaped.
        std::size_t end = i;
        for (std::size_t length; end < bytes.size() && (length = Utf8SequenceLength(bytes, end));) {
            end += length;
        }
        text.append(QString::fromUtf8(bytes.data() + i, static_cast<qsizetype>(end - i)));
        if (end < bytes.size()) {
            text.append(
                QChar(static_cast<char16_t>(kEscapeBase + static_cast<unsigned char>(bytes[end]))));
            ++end;
        }
        i = end;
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
