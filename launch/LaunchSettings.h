#pragma once

#include <cstdint>
#include <string>

// The chosen item of the window-mode choice: 0 "Windowed", 1 "Fullscreen", -1 none.
// Every value stored into it is brought into range, as the radio group does.
class WindowModeIndex {
public:
    WindowModeIndex(std::int32_t value = 1) { *this = value; } // NOLINT: converts like an int
    WindowModeIndex& operator=(std::int32_t value) {
        value_ = value < -1 ? -1 : (value > 1 ? 1 : value);
        return *this;
    }
    operator std::int32_t() const { return value_; } // NOLINT: reads like an int

private:
    std::int32_t value_;
};

// The six launch settings that the window's controls hold. Texts are bytes as typed.
struct LaunchSettings {
    std::int32_t resolutionIndex = 2; // row of the resolution table, -1 for none
    WindowModeIndex windowModeIndex = 1;
    std::int32_t detailIndex = 2; // row of the detail levels, -1 for none
    std::string playersText = "4";
    std::string serverName = "My Quorbel Server";
    std::string serverPassword;
};
