// Prints the form's description (launch/FormDesign.h) as one JSON object, for the end-to-end
// checks that hold a running launcher against it: the window's caption, the pages with the
// control that takes the focus on each, and every control with its kind, parent, texts, accessible
// name and description, rows and flags.
//
//   print-form-description

#include "launch/FormDesign.h"

#include <cstddef>
#include <iostream>
#include <string>
#include <string_view>

namespace {

std::string Quoted(std::string_view text) {
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\')
            quoted += '\\';
        quoted += c;
    }
    return quoted + '"';
}

const char* KindName(ControlKind kind) {
    switch (kind) {
    case ControlKind::Image:
        return "Image";
    case ControlKind::TabSet:
        return "TabSet";
    case ControlKind::Panel:
        return "Panel";
    case ControlKind::ComboBox:
        return "ComboBox";
    case ControlKind::RadioGroup:
        return "RadioGroup";
    case ControlKind::Button:
        return "Button";
    case ControlKind::StaticText:
        return "StaticText";
    case ControlKind::Edit:
        return "Edit";
    }
    return "";
}

const char* Flag(bool value) {
    return value ? "true" : "false";
}

} // namespace

int main() {
    std::ostream& out = std::cout;
    out << "{\"caption\": " << Quoted(kFormCaption) << ",\n \"pages\": [";
    for (std::size_t page = 0; page < kPages.size(); ++page) {
        out << (page ? ",\n  " : "\n  ") << "{\"caption\": " << Quoted(kPages[page].caption)
            << ", \"panel\": " << Quoted(kPages[page].panel)
            << ", \"firstFocus\": " << Quoted(FirstFocusOfPage(page)) << "}";
    }
    out << "],\n \"controls\": [";
    for (std::size_t i = 0; i < kFormControls.size(); ++i) {
        const ControlDesign& control = kFormControls[i];
        out << (i ? ",\n  " : "\n  ") << "{\"name\": " << Quoted(control.name)
            << ", \"kind\": " << Quoted(KindName(control.kind))
            << ", \"parent\": " << Quoted(control.parent) << ", \"text\": " << Quoted(control.text)
            << ", \"accessibleName\": " << Quoted(control.accessibleName)
            << ", \"description\": " << Quoted(AccessibleDescription(control))
            << ", \"shown\": " << Flag(control.shown) << ", \"tabStop\": " << Flag(control.tabStop)
            << ", \"password\": " << Flag(control.password)
            << ", \"itemIndex\": " << control.itemIndex << ", \"items\": [";
        for (std::size_t row = 0; row < control.items.size(); ++row)
            out << (row ? ", " : "") << Quoted(control.items.begin()[row]);
        out << "]}";
    }
    out << "]}\n";
    return out ? 0 : 1;
}
