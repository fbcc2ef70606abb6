#pragma once

// Reads the values of launcher.ini from its bytes by the file's reading rules. Every step takes
// time linear in the bytes it passes over.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

class SettingsReader {
public:
    // Reads `bytes`, which must outlive the reader. A UTF-8 byte-order mark (EF BB BF) at their
    // very start is passed over; anywhere else its bytes are read as any others.
    explicit SettingsReader(std::string_view bytes);

    // Passes over every byte from 0 to 32 (blanks, tabs, line ends, other control bytes), then
    // takes the run of bytes up to the next such byte, no more than 32 of them, and reads it as an
    // integer (see ParseInteger). At the end of the data the number is 0. Throws EInOutError 106
    // when the run is no integer; the rest of a longer run stays for SkipLine.
    std::int32_t ReadNumber();

    // Passes over what ReadNumber would, without reading it as an integer.
    void PassNumber();

    // Passes over the bytes up to and including the next LF; stops at the end of the data.
    void SkipLine();

    // The bytes up to the next LF or the end of the data, every CR left out (a CR before the LF
    // belongs to the line end, any other CR ends no line and is dropped). The LF stays unread.
    std::string ReadText();

private:
    // Passes over the separators and the run of bytes that ReadNumber reads; returns the run.
    std::string_view NumberRun();

    std::string_view bytes_;
    std::size_t position_ = 0;
};
