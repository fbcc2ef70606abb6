#pragma once

// What screen readers see of the controls that hold others: a TPanel is a pane and a TRadioGroup
// a grouping, each named by its accessible name, where Qt would offer a nameless-looking filler.

// Makes Qt's accessibility read every TPanel and TRadioGroup so; once is enough.
void InstallGroupAccessible();
