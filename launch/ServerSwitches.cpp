#include "launch/ServerSwitches.h"

#include "launch/CommandLineSplit.h"
#include "launch/CommandLines.h"
#include "launch/Exception.h"

#include <vector>

namespace {
// Stands in for the switch that follows a field's switch on the line.
const std::string kNextSwitch = "-x";

// The fields that give the server a switch of their own, in their order on the line.
enum class Field { Players, Name, Password };

std::vector<Field> FieldsOnTheLine(const LaunchSettings& settings) {
    std::vector<Field> fields{Field::Players};
    if (!settings.serverName.empty()) {
        fields.push_back(Field::Name);
    }
    if (!settings.serverPassword.empty()) {
        fields.push_back(Field::Password);
    }
    return fields;
}

const char* SwitchOf(Field field) {
    switch (field) {
    case Field::Players:
        return "-c";
    case Field::Name:
        return "-n";
    case Field::Password:
        return "-p";
    }
    return "";
}

bool BeginsWith(const std::string& text, const std::string& start) {
    return text.compare(0, start.size(), start) == 0;
}

// Whether `arguments` (the program aside) are "-d", then one argument per switch, each beginning
// with it, and nothing else.
bool HasExactly(const std::vector<std::string>& arguments,
                const std::vector<std::string>& switches) {
    if (arguments.size() != 2 + switches.size() || arguments[1] != "-d") {
        return false;
    }
    for (std::size_t i = 0; i < switches.size(); ++i) {
        if (!BeginsWith(arguments[2 + i], switches[i])) {
            return false;
        }
    }
    return true;
}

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

// How a field's switch fails when a blank and another switch follow it on the line.
enum class Fault { None, Splits, TakesWhatFollows };

// The fault of the last of `fields`, those before it being known to split well: the line of these
// fields alone is split with another switch behind it.
Fault FaultOfLast(const LaunchSettings& settings, const std::vector<Field>& fields,
                  std::vector<std::string>& arguments, LeadByteRule isLeadByte) {
    LaunchSettings only = settings;
    only.serverName.clear();
    only.serverPassword.clear();
    std::vector<std::string> switches;
    for (const Field field : fields) {
        if (field == Field::Name) {
            only.serverName = settings.serverName;
        } else if (field == Field::Password) {
            only.serverPassword = settings.serverPassword;
        }
        switches.push_back(SwitchOf(field));
    }
    arguments = SplitCommandLine(ServerCommandLine(only) + " " + kNextSwitch, isLeadByte);
    if (arguments.back() == kNextSwitch) {
        switches.push_back(kNextSwitch);
        return HasExactly(arguments, switches) ? Fault::None : Fault::Splits;
    }
    // The blank before the next switch lies inside a quoted run that the field left open: its
    // argument would take the rest of the line.
    return HasExactly(arguments, switches) ? Fault::TakesWhatFollows : Fault::Splits;
}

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
} // namespace

void RequireServerSwitches(const LaunchSettings& settings, const std::string& line,
                           LeadByteRule isLeadByte) {
    const std::vector<Field> fields = FieldsOnTheLine(settings);
    std::vector<std::string> switches;
    for (const Field field : fields) {
        switches.push_back(SwitchOf(field));
    }
    const std::vector<std::string> arguments = SplitCommandLine(line, isLeadByte);
    if (HasExactly(arguments, switches)) {
        for (std::size_t i = 0; i < fields.size(); ++i) {
            RequireTextAsMeant(settings, fields[i], arguments[2 + i], isLeadByte);
        }
        return;
    }
    // Find the field at fault: the first whose switch splits, takes the switch after it, or
    // carries a changed text.
    std::vector<Field> upTo;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        upTo.push_back(fields[i]);
        std::vector<std::string> upToArguments;
        const Fault fault = FaultOfLast(settings, upTo, upToArguments, isLeadByte);
        const bool last = i + 1 == fields.size();
        if (fault == Fault::Splits || (fault == Fault::TakesWhatFollows && !last)) {
            throw Exception(Message(fields[i], fault, settings, isLeadByte));
        }
        if (fault == Fault::None) {
            RequireTextAsMeant(settings, fields[i], upToArguments[2 + i], isLeadByte);
        }
    }
    throw Exception("The server's switches would not reach it as they were filled in. Nothing was "
                    "started");
}
