#pragma once

#include "launch/LaunchSettings.h"

#include <cstdint>
#include <string>

// Launch settings from their six values, the texts defaulting to the design values.
inline LaunchSettings MakeSettings(std::int32_t resolution, std::int32_t mode, std::int32_t detail,
                                   std::string players = "4",
                                   std::string name = "My Quorbel Server",
                                   std::string password = "") {
    LaunchSettings s;
    s.resolutionIndex = resolution;
    s.windowModeIndex = mode;
    s.detailIndex = detail;
    s.playersText = std::move(players);
    s.serverName = std::move(name);
    s.serverPassword = std::move(password);
    return s;
}

// The bytes of launcher.ini that the design values make, no password kept.
inline const std::string kDefaultSettingsFile = "2\r\n1\r\n2\r\n4\r\nMy Quorbel Server\r\n\r\n";
