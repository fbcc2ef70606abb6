#pragma once

// Reads the values of launcher.ini from its bytes by the file's reading rules. Every step takes
// time linear in the bytes it passes over.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

class SettingsReader {
public:
    // The most bytes a line may hold before its LF: 128 KiB. A text of the file goes onto a
    // command line, where Linux takes no argument longer than 128 KiB (its end included) and
    // Windows no line longer than 32,766 characters, so no longer text could ever be used; for a
    // number line the blank lines before the number and the words after it count as well.
    static constexpr std::size_t kLongestLine = 128 * 1024;

    // How many bytes of a file the reader may need: six lines of the longest, each with its LF,
    // and a byte-order mark, twice over for a file of two bytes a character (UTF-16), and one
    // more byte. A file cut there ends within a line that is too long, or after the sixth line.
    static constexpr std::size_t kMostBytesNeeded = 2 + 2 * (6 * (kLongestLine + 1) + 1);

    // What lies beyond the last of the bytes given.
    enum class End {
        OfFile,        // the file ends there
        Cut,           // the file goes on, but no further bytes were read (see kMostBytesNeeded)
        Unconvertible, // the next line's text could not be converted to 8-bit text
    };

    // Reads `bytes`, which must outlive the reader. A UTF-8 byte-order mark (EF BB BF) at their
    // very start is passed over; anywhere else its bytes are read as any others. Every step that
    // would go beyond a line of kLongestLine bytes, or beyond the bytes given where `end` is not
    // the file's end, throws EInOutError kUnreadableLine naming launcher.ini and the line.
    explicit SettingsReader(std::string_view bytes, End end = End::OfFile);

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

    // Throws when the line that started at lineStart_ would reach `end`, beyond its bound, or
    // when `end` is the end of the bytes given and they are not the whole file.
    void RequireWithinLine(std::size_t end) const;

    std::string_view bytes_;
    End end_;
    std::size_t position_ = 0;
    std::size_t lineStart_ = 0; // where the line being read starts, after the last LF passed
    int line_ = 1;              // the number of that line in the file, counting from 1
};
