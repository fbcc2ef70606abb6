#pragma once

// The window's controls made from the form's description (launch/FormDesign.h).

#include "launch/FormDesign.h"

#include <array>
#include <string_view>

class HintController;
class QWidget;

// The controls, one for each row of kFormControls and in its order.
using FormControlList = std::array<QWidget*, kFormControls.size()>;

// Makes the controls of kFormControls on `form`, each on the window or on the panel that the
// description names as its parent, in the order of creation, so that a later control lies above
// an earlier one. Each takes its name, place, texts, rows, colour, accessible name and
// description (a list's edit field the list's name too) and tab stop from the description; a
// control on the hidden page is hidden, and `hints` shows the hint texts.
FormControlList MakeFormControls(QWidget& form, HintController& hints);

// The control called `name`, which the description must have.
QWidget* NamedControl(const FormControlList& controls, std::string_view name);

// Sets the Tab key's walk to kTabOrder; a radio group is reached through its buttons.
void SetTabWalk(const FormControlList& controls);
