#pragma once

// The launcher window as the player meets it at 96 dots per inch, written out by hand apart from
// the form's description (launch/FormDesign.h), as the end-to-end scripts keep their own click
// positions: the window tests hold each built window against this copy, so that a wrong row of
// the description, or a builder that reads one wrongly, shows as a difference. Change it only
// where the window is meant to change.

#include <array>

// Where a control can be seen: on every page, on one page (0 "Game options", 1 "Server options"),
// or never (data only).
inline constexpr int kOnEveryPage = -1;
inline constexpr int kNeverSeen = -2;

struct ExpectedControl {
    const char* name;
    const char* kind; // Image, TabSet, Panel, ComboBox, RadioGroup, Button, StaticText or Edit
    int page;
    int left; // the rectangle in the window's client area, not in the control's parent
    int top;
    int width;
    int height;
    const char* text;   // the caption, the edit's text, or the chosen row of a list or a group
    const char* readAs; // what a screen reader calls it; "" for what it calls by its text
    const char* hint;   // "" for none
    bool tabStop;
};

inline constexpr std::array<ExpectedControl, 17> kExpectedControls{{
    // clang-format off
    {"Image1", "Image", kOnEveryPage, 0, 0, 240, 165, "", "", "", false},
    {"TabSet1", "TabSet", kOnEveryPage, 10, 10, 220, 145, "", "Pages", "", false},
    {"Panel1", "Panel", 0, 10, 34, 220, 121, "", "Game options", "", false},
    {"Panel2", "Panel", 1, 10, 34, 220, 121, "", "Server options", "", false},
    {"ComboBox2", "ComboBox", kNeverSeen, 19, 123, 26, 21, "-w1024 -h768", "", "", false},
    {"Button3", "Button", kOnEveryPage, 54, 124, 75, 25, "Close", "Close", "", true},
    {"ComboBox1", "ComboBox", 0, 18, 39, 204, 21, "1024 x 768", "Resolution", "", true},
    {"ComboBox3", "ComboBox", 0, 18, 66, 204, 21, "High Detail Effects", "Detail level", "", true},
    {"RadioGroup1", "RadioGroup", 0, 18, 85, 204, 34, "Fullscreen", "Window mode", "", false},
    {"Button1", "Button", 0, 132, 124, 90, 25, "Start the game", "Start the game", "", true},
    {"StaticText7", "StaticText", 1, 16, 42, 31, 17, "Name", "", "", false},
    {"Edit2", "Edit", 1, 68, 39, 153, 21, "My Quorbel Server", "Server name",
     "A brief description for your server. It will show in the server browser", true},
    {"StaticText8", "StaticText", 1, 16, 68, 50, 17, "Password", "", "", false},
    {"Edit3", "Edit", 1, 68, 66, 153, 21, "", "Password", "The server's master password", true},
    {"StaticText9", "StaticText", 1, 16, 94, 39, 17, "Players", "", "", false},
    {"Edit4", "Edit", 1, 68, 93, 153, 21, "4", "Players",
     "The maximum number of players the server will support", true},
    {"Button2", "Button", 1, 132, 124, 90, 25, "Start the server", "Start the server", "", true},
    // clang-format on
}};
