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

bool EndsInOddBackslashes(const std::string& text) {
    const std::size_t last = text.find_last_not_of('\\');
    const std::size_t run = text.size() - (last == std::string::npos ? 0 : last + 1);
    return run % 2 == 1;
}

// How a field's switch fails when a blank and another switch follow it on the line.
enum class Fault { None, Splits, TakesWhatFollows };

// The fault of the last of `fields`, those before it being known to split well: the line of these
// fields alone is split with another switch behind it.
Fault FaultOfLast(const LaunchSettings& settings, const std::vector<Field>& fields) {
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
    const std::vector<std::string> arguments =
        SplitCommandLine(ServerCommandLine(only) + " " + kNextSwitch);
    if (arguments.back() == kNextSwitch) {
        switches.push_back(kNextSwitch);
        return HasExactly(arguments, switches) ? Fault::None : Fault::Splits;
    }
    // The blank before the next switch lies inside a quoted run that the field left open: its
    // argument would take the rest of the line.
    return HasExactly(arguments, switches) ? Fault::TakesWhatFollows : Fault::Splits;
}

std::string Message(Field field, Fault fault, const LaunchSettings& settings) {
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
        if (EndsInOddBackslashes(settings.serverName)) {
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

void RequireServerSwitches(const LaunchSettings& settings, const std::string& line) {
    const std::vector<Field> fields = FieldsOnTheLine(settings);
    std::vector<std::string> switches;
    for (const Field field : fields) {
        switches.push_back(SwitchOf(field));
    }
    if (HasExactly(SplitCommandLine(line), switches)) {
        return;
    }
    // Find the field at fault: the first whose switch splits, or that takes the switch after it.
    std::vector<Field> upTo;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        upTo.push_back(fields[i]);
        const Fault fault = FaultOfLast(settings, upTo);
        const bool last = i + 1 == fields.size();
        if (fault == Fault::Splits || (fault == Fault::TakesWhatFollows && !last)) {
            throw Exception(Message(fields[i], fault, settings));
        }
    }
    throw Exception("The server's switches would not reach it as they were filled in. Nothing was "
                    "started");
}
