// The six launch settings and the controls that hold them.

#include "win32/Unit1.h"

#include "win32/controls/ComboBox.h"

#include <string>

namespace {
std::string WindowText(HWND window) {
    std::string text(static_cast<std::size_t>(GetWindowTextLengthA(window)) + 1, '\0');
    text.resize(static_cast<std::size_t>(
        GetWindowTextA(window, text.data(), static_cast<int>(text.size()))));
    return text;
}
} // namespace

LaunchSettings TForm1::Settings() const {
    LaunchSettings settings;
    settings.resolutionIndex = ComboItemIndex(ComboBox1);
    settings.windowModeIndex = RadioGroup1.ItemIndex();
    settings.detailIndex = ComboItemIndex(ComboBox3);
    settings.playersText = WindowText(Edit4);
    settings.serverName = WindowText(Edit2);
    settings.serverPassword = WindowText(Edit3);
    return settings;
}

void TForm1::ShowSettings(const LaunchSettings& settings) {
    SetComboItemIndex(ComboBox1, settings.resolutionIndex);
    RadioGroup1.SetItemIndex(settings.windowModeIndex);
    SetComboItemIndex(ComboBox3, settings.detailIndex);
    SetWindowTextA(Edit4, settings.playersText.c_str());
    SetWindowTextA(Edit2, settings.serverName.c_str());
    SetWindowTextA(Edit3, settings.serverPassword.c_str());
}
