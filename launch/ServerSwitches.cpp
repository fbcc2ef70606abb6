#include "launch/ServerSwitches.h"

#include "launch/CommandLineSplit.h"
#include "launch/CommandLines.h"
#include "launch/Exception.h"

#include <vector>

namespace {
using Field = ServerField;

const char* NameOf(Field field) {
    switch (field) {
    case Field::Players:
        return "players text";
    case Field::Name:
        return "server name";
    case Field::Password:
        return "server password";
    }
    return "";
}

const std::string& TextOf(const LaunchSettings& settings, Field field) {
    switch (field) {
    case Field::Players:
        return settings.playersText;
    case Field::Name:
        return settings.serverName;
    case Field::Password:
        return settings.serverPassword;
    }
    return settings.playersText;
}

// What the server receives of a text when the line hands it over as typed: the quote characters
// go, everything else stays (a character of two bytes whole).
std::string WithoutQuotes(const std::string& text, LeadByteRule isLeadByte) {
    std::string kept;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (BeginsCharacterOfTwo(text, i, isLeadByte)) {
            kept.append(text, i, 2);
            ++i;
        } else if (text[i] != '"') {
            kept += text[i];
        }
    }
    return kept;
}

// How the text ends, read character by character by the lead-byte rule: how many backslash
// characters end it (a second byte 0x5C of a character of two bytes is none), and whether it ends
// in the first byte of a character of two bytes without its second. The server's runtime takes
// the byte after such a byte on the line (the closing quote, a blank) as its second byte; bytes
// that the code page has no text for come so from launcher.ini (E9 alone on 932).
struct TextEnd {
    std::size_t backslashes = 0;
    bool halfACharacter = false;
};

TextEnd EndOf(const std::string& text, LeadByteRule isLeadByte) {
    TextEnd end;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (BeginsCharacterOfTwo(text, i, isLeadByte)) {
            end.backslashes = 0;
            ++i;
        } else {
            end.backslashes = text[i] == '\\' ? end.backslashes + 1 : 0;
            end.halfACharacter = i + 1 == text.size() && isLeadByte != nullptr &&
                                 isLeadByte(static_cast<unsigned char>(text[i]));
        }
    }
    return end;
}

std::string HalfACharacterMessage(const std::string& name) {
    return "The " + name +
           " ends in the first byte of a character of two bytes of this system's code page, "
           "without its second byte: the server would take what follows it on the line as that "
           "byte. Nothing was started";
}

// What the server receives of a field's text when the line hands it over as typed: the quote
// characters go, and so do blanks and tabs after the players text, which stands unquoted;
// everything else stays.
std::string AsMeant(const LaunchSettings& settings, Field field, LeadByteRule isLeadByte) {
    std::string text = WithoutQuotes(TextOf(settings, field), isLeadByte);
    if (field == Field::Players) {
        text.erase(text.find_last_not_of(" \t") + 1);
    }
    return text;
}

// Throws when the field's switch, `argument`, arrives with a text other than the one meant:
// backslashes before a quote and doubled quotes are read as escapes on the way.
void RequireTextAsMeant(const LaunchSettings& settings, Field field, const std::string& argument,
                        LeadByteRule isLeadByte) {
    if (argument.substr(2) == AsMeant(settings, field, isLeadByte)) {
        return;
    }
    const std::string& text = TextOf(settings, field);
    const std::string name = NameOf(field);
    const TextEnd end = EndOf(text, isLeadByte);
    if (end.halfACharacter) {
        throw Exception(HalfACharacterMessage(name));
    }
    if (end.backslashes > 0) {
        throw Exception("The " + name +
                        " may not end in a backslash: the server would receive it changed. "
                        "Nothing was started");
    }
    throw Exception("The " + name +
                    " would reach the server changed: a backslash before a quote, or two quotes "
                    "in a row, are read as escapes. Nothing was started");
}

// How a field's switch fails to end where the next one begins.
enum class Fault { Splits, TakesWhatFollows };

std::string Message(Field field, Fault fault, const LaunchSettings& settings,
                    LeadByteRule isLeadByte) {
    if (EndOf(TextOf(settings, field), isLeadByte).halfACharacter) {
        return HalfACharacterMessage(NameOf(field));
    }
    switch (field) {
    case Field::Players:
        if (fault == Fault::Splits) {
            return "The players text may not hold blanks or tabs: the server would take what "
                   "follows them as switches of its own. Nothing was started";
        }
        return "A quote in the players text does not pair up: the server would take the switches "
               "after it as part of the number of players. Nothing was started";
    case Field::Name:
        if (fault == Fault::Splits) {
            return "A quote in the server name would cut it: the server would take the rest of "
                   "the name as switches of its own. Nothing was started";
        }
        if (EndOf(settings.serverName, isLeadByte).backslashes % 2 == 1) {
            return "The server name may not end in a backslash: the server would take the "
                   "password as part of its public name. Nothing was started";
        }
        return "A quote in the server name does not pair up: the server would take the password "
               "as part of its public name. Nothing was started";
    case Field::Password:
        return "A quote in the server password would cut it: the server would take part of the "
               "password as switches of its own. Nothing was started";
    }
    return {};
}
// How a field's switch reads where it stands on the line: after a blank, and followed by another
// blank and the next switch, or by the line's end.
struct SwitchReading {
    std::vector<std::string> arguments; // those that begin within the switch
    // The blank after the switch belongs to its last argument: a quoted run that the text left
    // open, or a first byte of two at its end, takes the blank and the next switch with it.
    bool takesWhatFollows = false;
};

SwitchReading ReadSwitch(const std::string& piece, bool blankFollows, LeadByteRule isLeadByte) {
    const std::string text = blankFollows ? piece + ' ' : piece;
    SwitchReading reading;
    std::size_t i = 0;
    while ((i = text.find_first_not_of(" \t", i)) != std::string::npos) {
        ArgumentReading argument = ReadArgument(text, i, isLeadByte);
        reading.arguments.push_back(std::move(argument.argument));
        i = argument.end;
        reading.takesWhatFollows = blankFollows && i == text.size();
    }
    return reading;
}
} // namespace

void RequireServerSwitches(const LaunchSettings& settings, LeadByteRule isLeadByte) {
    // Each switch starts where a blank has ended the one before it, so the line gives the server
    // its switches as filled in when each of them does so on its own.
    const std::vector<ServerTextSwitch> switches = ServerTextSwitches(settings);
    for (std::size_t i = 0; i < switches.size(); ++i) {
        const Field field = switches[i].field;
        const bool last = i + 1 == switches.size();
        const SwitchReading reading = ReadSwitch(switches[i].piece, !last, isLeadByte);
        if (reading.arguments.size() > 1) {
            throw Exception(Message(field, Fault::Splits, settings, isLeadByte));
        }
        if (reading.takesWhatFollows) {
            throw Exception(Message(field, Fault::TakesWhatFollows, settings, isLeadByte));
        }
        RequireTextAsMeant(settings, field, reading.arguments.front(), isLeadByte);
    }
}
