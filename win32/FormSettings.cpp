// The six launch settings and the controls that hold them.

#include "win32/Unit1.h"

#include "win32/controls/ComboBox.h"

LaunchSettings TForm1::Settings() const {
    LaunchSettings settings;
    settings.resolutionIndex = ComboItemIndex(ComboBox1);
    settings.windowModeIndex = RadioGroup1.ItemIndex();
    settings.detailIndex = ComboItemIndex(ComboBox3);
    settings.playersText = fieldBytes_.Get(Edit4);
    settings.serverName = fieldBytes_.Get(Edit2);
    settings.serverPassword = fieldBytes_.Get(Edit3);
    return settings;
}

void TForm1::ShowSettings(const LaunchSettings& settings) {
    SetComboItemIndex(ComboBox1, settings.resolutionIndex);
    RadioGroup1.SetItemIndex(settings.windowModeIndex);
    SetComboItemIndex(ComboBox3, settings.detailIndex);
    // A field that the player leaves as it was shown gives back these bytes, also where the code
    // page has no text for them.
    fieldBytes_.Set(Edit4, settings.playersText);
    fieldBytes_.Set(Edit2, settings.serverName);
    fieldBytes_.Set(Edit3, settings.serverPassword);
}
