#pragma once

// The bytes of launcher.ini as the 8-bit text that its reader reads. A file that an editor saved
// as UTF-16 ("Unicode") is recognised by its byte-order mark at the very start, FF FE
// (little-endian) or FE FF (big-endian), and converted line by line to the system's 8-bit text
// (see Utf16Text.h); without the mark the bytes are read as they are.

#include "launch/SettingsReader.h"

#include <string>
#include <string_view>

class SettingsFileText {
public:
    // `bytes`, the first bytes of the file (all of it when `whole`), must outlive this text.
    // A UTF-16 file is converted up to the first line that cannot be, or to the last whole line
    // of bytes that are not the whole file; the reader then fails at that line.
    SettingsFileText(std::string_view bytes, bool whole);
    SettingsFileText(const SettingsFileText&) = delete;
    SettingsFileText& operator=(const SettingsFileText&) = delete;

    // A reader of the text, which must outlive it.
    SettingsReader Reader() const { return SettingsReader(text_, end_); }

private:
    std::string converted_; // the 8-bit text of a UTF-16 file
    std::string_view text_;
    SettingsReader::End end_;
};
