#pragma once

// Splits a command line into a program's arguments by the rules of the Microsoft C runtime,
// so that a program started here receives what the same line would give it on Windows.

#include <string>
#include <vector>

// Whether a byte of the line's code page begins a character of two bytes (a lead byte); nullptr
// for texts without such characters (UTF-8, whose bytes of a character are never a quote, a
// backslash or a blank, and the single-byte code pages).
using LeadByteRule = bool (*)(unsigned char byte);

// Whether the byte at `i` of `text` begins a character of two bytes: a lead byte with a byte after
// it.
bool BeginsCharacterOfTwo(const std::string& text, std::size_t i, LeadByteRule isLeadByte);

// The first argument is the program's path: double quotes group there and are dropped, and
// backslashes are literal. For the arguments after it:
// - blanks and tabs outside a quoted run separate arguments; a run of them counts as one;
// - a double quote opens or closes a quoted run and is dropped; inside a quoted run a pair of
//   double quotes gives one literal double quote and the run goes on;
// - backslashes are literal unless a double quote follows them: then 2n backslashes give n and
//   the quote acts as above, 2n+1 give n and a literal double quote;
// - a line that ends inside a quoted run ends its last argument there.
// As the runtime of a code page with characters of two bytes reads the line (Japanese 932,
// Chinese 936, Korean 949, ...), a lead byte and the byte after it, whatever that is, are one
// character and are copied as they are: the second byte 0x5C of "ソ" on 932 is no backslash, and a
// quote or a blank after a lead byte belongs to its character.
std::vector<std::string> SplitCommandLine(const std::string& line,
                                          LeadByteRule isLeadByte = nullptr);

// One argument after the program's path, as SplitCommandLine reads it.
struct ArgumentReading {
    std::string argument; // as the program receives it
    std::size_t end; // where the reading stopped: at the blank or tab after it, or the line's end
};

// Reads the argument that begins at `from` of `line` (not at a blank or a tab, nor at the end).
ArgumentReading ReadArgument(const std::string& line, std::size_t from, LeadByteRule isLeadByte);

// The lead bytes of the code page that this system's command lines are written in: none on Linux
// (UTF-8), the ANSI code page's on Windows.
bool IsSystemLeadByte(unsigned char byte);
