#pragma once

// Reads the values of launcher.ini from an open file by the file's reading rules, through a
// buffer: a line of any length is read in linear time, and nothing is read ahead beyond the
// buffer that holds the current position.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class SettingsReader {
public:
    explicit SettingsReader(int fd);

    // Passes over every byte from 0 to 32 (blanks, tabs, line ends, other control bytes), then
    // takes the run of bytes up to the next such byte, no more than 32 of them, and reads it as an
    // integer (see ParseInteger). At the end of the data the number is 0. Throws EInOutError 106
    // when the run is no integer; the rest of a longer run stays for SkipLine.
    std::int32_t ReadNumber();

    // Passes over the bytes up to and including the next LF; stops at the end of the data.
    void SkipLine();

    // The bytes up to the next LF or the end of the data, every CR left out (a CR before the LF
    // belongs to the line end, any other CR ends no line and is dropped). The LF stays unread.
    std::string ReadText();

    // Read failures throw EInOutError with the system's error.

private:
    // Makes at least one unread byte available; false at the end of the data.
    bool Fill();

    int fd_;
    std::vector<char> buffer_;
    std::size_t position_ = 0;
    std::size_t end_ = 0;
    bool atEnd_ = false;
    std::size_t fileSize_ = 0; // of a regular file when opened; a hint for long lines
    std::size_t bytesRead_ = 0;
};
