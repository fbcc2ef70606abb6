/*
 * Describes a combo box to screen readers through Qt's accessibility factories. Once the factory
 * is registered, Qt offers it a class name and an object and gets an interface back for a
 * TComboBox. The interface keeps no copy of the control's state: each query reads the live widget,
 * and its own actions open or close the list.
 */
#include "window/controls/ComboBoxAccessible.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>

namespace {
QAccessibleInterface* ComboBoxFactory(const QString& className, QObject* object) {
    if (className == QLatin1String("TComboBox") && object != nullptr && object->isWidgetType())
        return new ComboBoxAccessible(static_cast<QComboBox*>(object));
    // Null lets Qt go on to its other factories, so other classes keep their usual interface.
    return nullptr;
}
} // namespace

ComboBoxAccessible::ComboBoxAccessible(QComboBox* combo)
    : QAccessibleWidget(combo, QAccessible::ComboBox) {}

QComboBox* ComboBoxAccessible::combo() const {
    // The cast holds because the constructor accepts nothing but a QComboBox.
    return static_cast<QComboBox*>(widget());
}

// The dropped list first, then the edit field, as Qt's own combo box has them.
int ComboBoxAccessible::childCount() const {
    return combo()->lineEdit() != nullptr ? 2 : 1;
}

// The numbering must agree with childCount and indexOfChild: 0 is the list's view, 1 the edit
// field, which only an editable box has.
QAccessibleInterface* ComboBoxAccessible::child(int index) const {
    if (index == 0)
        return QAccessible::queryAccessibleInterface(combo()->view());
    if (index == 1 && combo()->lineEdit() != nullptr)
        return QAccessible::queryAccessibleInterface(combo()->lineEdit());
    return nullptr;
}

int ComboBoxAccessible::indexOfChild(const QAccessibleInterface* child) const {
    if (child == nullptr)
        return -1;
    if (child->object() == combo()->view())
        return 0;
    // Without an edit field lineEdit() is null; the first test keeps a child without an object
    // from matching it as 1.
    if (child->object() != nullptr && child->object() == combo()->lineEdit())
        return 1;
    return -1;
}

QString ComboBoxAccessible::text(QAccessible::Text kind) const {
    if (kind == QAccessible::Value)
        return combo()->lineEdit() != nullptr ? combo()->lineEdit()->text()
                                              : combo()->currentText();
    return QAccessibleWidget::text(kind);
}

QAccessible::State ComboBoxAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    state.expandable = true;
    state.expanded = combo()->view()->isVisible();
    state.editable = combo()->isEditable();
    return state;
}

QStringList ComboBoxAccessible::actionNames() const {
    return QStringList{showMenuAction(), pressAction()} + QAccessibleWidget::actionNames();
}

void ComboBoxAccessible::doAction(const QString& name) {
    if (name == showMenuAction() || name == pressAction()) {
        // Both actions toggle the list. showPopup is virtual, so a TComboBox still prepares its
        // rows first.
        if (combo()->view()->isVisible())
            combo()->hidePopup();
        else
            combo()->showPopup();
        return;
    }
    QAccessibleWidget::doAction(name);
}

void InstallComboBoxAccessible() {
    // The initialiser runs on the first call only, however many combo boxes are built; the comma
    // gives the void call a value to store.
    static const bool installed = (QAccessible::installFactory(ComboBoxFactory), true);
    (void)installed;
}
