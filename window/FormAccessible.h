#pragma once

// What screen readers see of the launcher window: a window named by its title, whose parts are
// the controls that have something to read out, in the form's order. A control with neither an
// accessible name nor a text of its own (the background picture, the list of command-line
// arguments that is never shown) is not among them.

// Makes Qt's accessibility read every TForm1 so; once is enough.
void InstallFormAccessible();
