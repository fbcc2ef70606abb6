#pragma once

// The fixed tables that give the launch settings their meaning; the window shows them row for row.

#include <array>
#include <string_view>

struct ResolutionRow {
    std::string_view label;    // shown in the resolution list
    std::string_view argument; // what the game's command line carries
};

inline constexpr std::array<ResolutionRow, 9> kResolutions{{
    {"640 x 480", "-w640 -h480"},
    {"800 x 600", "-w800 -h600"},
    {"1024 x 768", "-w1024 -h768"},
    {"1152 x 864", "-w1152 -h864"},
    {"1280 x 600", "-w1280 -h600"},
    {"1280 x 720", "-w1280 -h720"},
    {"1280 x 768", "-w1280 -h768"},
    {"1280 x 960", "-w1280 -h960"},
    {"1280 x 1024", "-w1280 -h1024"},
}};

inline constexpr std::array<std::string_view, 4> kDetailLevels{
    "Low Detail Effects",
    "Medium Detail Effects",
    "High Detail Effects",
    "Maximum Detail Effects",
};

inline constexpr std::array<std::string_view, 2> kWindowModes{"Windowed", "Fullscreen"};
