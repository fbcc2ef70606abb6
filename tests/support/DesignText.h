#pragma once

// A text of the form's description as the window shows it: its bytes read as Latin-1.

#include <QString>
#include <string_view>

inline QString DesignText(std::string_view text) {
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}
