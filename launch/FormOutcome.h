#pragma once

// What a window does once an operation of the form has run.

#include <string>
#include <utility>

struct FormOutcome {
    enum class Next {
        Stay,            // the window stays open
        End,             // the program ends
        EndAfterMessage, // the error box shows `message`, then the program ends
    };
    Next next = Next::Stay;
    std::string message;

    static FormOutcome Stay() { return {}; }
    static FormOutcome End() { return {Next::End, {}}; }
    static FormOutcome EndAfter(std::string message) {
        return {message.empty() ? Next::End : Next::EndAfterMessage, std::move(message)};
    }
};
