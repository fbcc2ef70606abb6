#pragma once

#include <stdexcept>
#include <string>

// The launcher's general error: a failure that carries a message for the player.
// The window shows it in its error box.
class Exception : public std::runtime_error {
public:
    explicit Exception(const std::string& message) : std::runtime_error(message) {}

    std::string message() const { return what(); }
};
