/*
 * Turns one command line into arguments in a single forward pass. SplitCommandLine reads the
 * program's path by its own rule, then alternates between skipping blanks and calling
 * ReadArgument, whose end index is where the next skip starts. BeginsCharacterOfTwo lets both
 * readers copy two-byte characters whole.
 */
#include "launch/CommandLineSplit.h"

#include <utility>

bool BeginsCharacterOfTwo(const std::string& text, std::size_t i, LeadByteRule isLeadByte) {
    return isLeadByte != nullptr && i + 1 < text.size() &&
           isLeadByte(static_cast<unsigned char>(text[i]));
}

namespace {
bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// Reads the program's path from the start of the line; returns where its reading stopped.
std::size_t ReadProgramName(const std::string& line, std::string& name, LeadByteRule isLeadByte) {
    std::size_t i = 0;
    bool quoted = false;
    for (; i < line.size(); ++i) {
        const char c = line[i];
        // Tested before the quote and the blank, so that the second byte is copied without being
        // judged by itself.
        if (BeginsCharacterOfTwo(line, i, isLeadByte)) {
            name.append(line, i, 2);
            ++i;
        } else if (c == '"') {
            quoted = !quoted;
        } else if (IsBlank(c) && !quoted) {
            break;
        } else {
            name += c;
        }
    }
    return i;
}
} // namespace

ArgumentReading ReadArgument(const std::string& line, std::size_t from, LeadByteRule isLeadByte) {
    ArgumentReading reading{{}, from};
    std::string& current = reading.argument;
    std::size_t& i = reading.end;
    const std::size_t n = line.size();
    bool quoted = false;
    while (i < n && (quoted || !IsBlank(line[i]))) {
        if (line[i] == '\\') {
            std::size_t backslashes = 0;
            while (i < n && line[i] == '\\') {
                ++backslashes;
                ++i;
            }
            // Three backslashes and a quote give one backslash and a literal quote; with two, the
            // quote stays at i for the next pass, which opens or closes a run.
            if (i < n && line[i] == '"') {
                current.append(backslashes / 2, '\\');
                if (backslashes % 2 == 1) {
                    current += '"';
                    ++i;
                }
            } else {
                current.append(backslashes, '\\');
            }
        } else if (line[i] == '"') {
            if (quoted && i + 1 < n && line[i + 1] == '"') {
                current += '"';
                i += 2;
            } else {
                // An argument of just two quotes opens and closes here, giving an empty argument
                // that is still kept.
                quoted = !quoted;
                ++i;
            }
        } else if (BeginsCharacterOfTwo(line, i, isLeadByte)) {
            current.append(line, i, 2);
            i += 2;
        } else {
            current += line[i];
            ++i;
        }
    }
    return reading;
}

std::vector<std::string> SplitCommandLine(const std::string& line, LeadByteRule isLeadByte) {
    std::vector<std::string> arguments;
    if (line.empty()) {
        return arguments;
    }
    std::string program;
    std::size_t i = ReadProgramName(line, program, isLeadByte);
    // A line that starts with a blank gives an empty program path here.
    arguments.push_back(program);
    while (true) {
        while (i < line.size() && IsBlank(line[i])) {
            ++i;
        }
        if (i == line.size()) {
            break;
        }
        // Blanks are skipped and the line's end is ruled out by now, so each call moves i on by at
        // least one byte.
        ArgumentReading reading = ReadArgument(line, i, isLeadByte);
        arguments.push_back(std::move(reading.argument));
        i = reading.end;
    }
    return arguments;
}
