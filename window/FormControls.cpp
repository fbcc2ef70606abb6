/*
 * Makes the window's controls from the table kFormControls and links them into the Tab key's walk.
 * A control's place in the table is also its place in FormControlList, so parents and names are
 * both resolved to that one index. MakeFormControls goes through the table once, front to back,
 * which works because each parent stands before its children. SetTabWalk needs the finished list
 * and so comes after it.
 */
#include "window/FormControls.h"

#include "window/HintController.h"
#include "window/Pictures.h"
#include "window/WindowFont.h"
#include "window/controls/Button.h"
#include "window/controls/ComboBox.h"
#include "window/controls/Edit.h"
#include "window/controls/Image.h"
#include "window/controls/Panel.h"
#include "window/controls/RadioGroup.h"
#include "window/controls/StaticText.h"
#include "window/controls/SystemColours.h"
#include "window/controls/TabSet.h"

#include <QLineEdit>
#include <QList>
#include <QRadioButton>
#include <QStringList>
#include <cstddef>
#include <utility>

namespace {

// One past the last place in the table, so it cannot be mistaken for a control's index.
constexpr std::size_t kOnTheWindow = kFormControls.size();

// Each control's parent as its place in kFormControls, kOnTheWindow for the window itself: known
// when the program is built, so that making the controls looks no name up.
constexpr std::array<std::size_t, kFormControls.size()> kParents = [] {
    std::array<std::size_t, kFormControls.size()> parents{};
    for (std::size_t i = 0; i < kFormControls.size(); ++i) {
        const ControlDesign* parent = FindControl(kFormControls[i].parent);
        // The distance from the start of the table is the index: a pointer to the fourth entry
        // gives 3.
        parents[i] =
            parent ? static_cast<std::size_t>(parent - kFormControls.data()) : kOnTheWindow;
    }
    return parents;
}();

// Every named parent exists and is made before the controls on it.
constexpr bool ParentsComeFirst() {
    for (std::size_t i = 0; i < kFormControls.size(); ++i) {
        const bool onTheWindow = kParents[i] == kOnTheWindow;
        // The first test fails for a parent name that the table does not have, which would
        // otherwise put the control on the window unnoticed. The second fails for a parent at or
        // after the control's own place: control 5 may sit on control 4, but not on 5 or 6.
        if (kFormControls[i].parent.empty() != onTheWindow || (!onTheWindow && kParents[i] >= i))
            return false;
    }
    return true;
}
// MakeFormControls relies on this order, so a wrongly sorted table stops the build instead of
// yielding a null parent at run time.
static_assert(ParentsComeFirst(), "a control's parent is a control made before it");

QString Text(std::string_view text) {
    // The length is passed along because a string_view need not end in a zero.
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

QStringList Rows(const ItemList& items) {
    QStringList rows;
    rows.reserve(static_cast<qsizetype>(items.size()));
    for (std::string_view item : items)
        rows.append(Text(item));
    return rows;
}

// The face of a list or an edit: its own colour, or the system's window colour where it has none.
QColor Face(ColourNumber colour) {
    return colour == 0 ? SystemColour(clWindow) : ColourFromNumber(colour);
}

// A control of the class `Control` with the design's name and place.
template <typename Control, typename... Arguments>
Control* Placed(const ControlDesign& design, QWidget* parent, Arguments&&... arguments) {
    // The parent goes last, after arguments such as a caption, so a class used here needs a
    // constructor in that order. The parent owns the control and deletes it, so no caller may.
    auto* control = new Control(std::forward<Arguments>(arguments)..., parent);
    // The name is more than a label: FormAccessible finds the control's design again by it.
    control->setObjectName(Text(design.name));
    const FormRect& bounds = design.bounds;
    // The bounds count from the parent's top-left corner, not the window's, for a control that
    // sits on another.
    control->setGeometry(bounds.left, bounds.top, bounds.width, bounds.height);
    return control;
}

// The control of the design's kind, with what only that kind holds.
QWidget* MakeControl(const ControlDesign& design, QWidget* parent) {
    switch (design.kind) {
    case ControlKind::Image: {
        auto* image = Placed<TImage>(design, parent);
        image->SetPicture(BackgroundPicture());
        return image;
    }
    case ControlKind::TabSet: {
        auto* strip = Placed<TTabSet>(design, parent);
        strip->setFont(WindowFont());
        QStringList captions;
        for (const PageDesign& page : kPages)
            captions.append(Text(page.caption));
        // The captions go in before the selection, since index 0 names a tab only once there is
        // one.
        strip->SetTabs(captions);
        strip->SetTabIndex(0);
        return strip;
    }
    case ControlKind::Panel:
        return Placed<TPanel>(design, parent);
    case ControlKind::ComboBox: {
        auto* list = Placed<TComboBox>(design, parent);
        list->addItems(Rows(design.items));
        // The index counts among the items, so they are added first.
        list->SetItemIndex(design.itemIndex);
        // A height of 0 in the design leaves the list at its own.
        if (design.itemHeight > 0)
            list->SetItemHeight(design.itemHeight);
        list->SetColour(Face(design.colour));
        return list;
    }
    case ControlKind::RadioGroup: {
        // Placed first: the buttons share the group's width.
        auto* group = Placed<TRadioGroup>(design, parent);
        group->SetItems(Rows(design.items), design.columns);
        group->SetItemIndex(design.itemIndex);
        return group;
    }
    case ControlKind::Button:
        return Placed<TButton>(design, parent, Text(design.text));
    case ControlKind::StaticText:
        return Placed<TStaticText>(design, parent, Text(design.text));
    case ControlKind::Edit: {
        auto* edit = Placed<TEdit>(design, parent);
        edit->setFont(WindowFont());
        edit->setText(Text(design.text));
        edit->SetColour(Face(design.colour));
        if (design.password)
            edit->setEchoMode(QLineEdit::Password);
        return edit;
    }
    }
    return nullptr;
}

} // namespace

FormControlList MakeFormControls(QWidget& form, HintController& hints) {
    FormControlList controls{};
    for (std::size_t i = 0; i < kFormControls.size(); ++i) {
        const ControlDesign& design = kFormControls[i];
        // The parent's entry in controls is already filled here, as its index is lower than i.
        QWidget* control =
            MakeControl(design, kParents[i] == kOnTheWindow ? &form : controls[kParents[i]]);
        if (!design.accessibleName.empty()) {
            control->setAccessibleName(Text(design.accessibleName));
            // A list's edit field is read out by the list's purpose too, not by its text.
            if (auto* list = qobject_cast<TComboBox*>(control))
                list->lineEdit()->setAccessibleName(Text(design.accessibleName));
        }
        if (const std::string_view description = AccessibleDescription(design);
            !description.empty())
            control->setAccessibleDescription(Text(description));
        if (!design.hint.empty()) {
            const QString hint = Text(design.hint);
            control->setToolTip(hint);
            hints.SetHint(control, hint);
        }
        // Focus is only taken away here: a tab stop keeps the policy that its class set, such as
        // TButton's StrongFocus. NoFocus shuts out the mouse as well as the Tab key.
        if (!design.tabStop)
            control->setFocusPolicy(Qt::NoFocus);
        // An explicit hide lasts when the parent is shown; without it Qt would show the control
        // together with the window.
        if (!design.shown)
            control->hide();
        controls[i] = control;
    }
    return controls;
}

// Turns the design's place in the table into the control at the same place in the list. An unknown
// name gives null, so a caller with a name of its own has to check.
QWidget* NamedControl(const FormControlList& controls, std::string_view name) {
    const ControlDesign* design = FindControl(name);
    return design ? controls[static_cast<std::size_t>(design - kFormControls.data())] : nullptr;
}

void SetTabWalk(const FormControlList& controls) {
    QList<QWidget*> walk;
    for (std::string_view name : kTabOrder) {
        QWidget* stop = NamedControl(controls, name);
        // A group stands in the walk through its buttons, in their order, and not by itself.
        if (auto* group = qobject_cast<TRadioGroup*>(stop)) {
            for (QRadioButton* button : group->Buttons())
                walk.append(button);
        } else {
            walk.append(stop);
        }
    }
    // Each call puts the second widget right after the first, so the pairs must run from front to
    // back: A and B, then B and C, gives A, B, C. With fewer than two stops there is nothing to
    // link.
    for (qsizetype i = 1; i < walk.size(); ++i)
        QWidget::setTabOrder(walk[i - 1], walk[i]);
}
