/*
 * Registers, once however many controls ask, a factory that picks a pane or grouping role by class
 * name. For other objects it returns null, which leaves them to Qt's other factories.
 */
#include "window/controls/GroupAccessible.h"

#include <QAccessibleWidget>

namespace {
QAccessibleInterface* GroupFactory(const QString& className, QObject* object) {
    if (object == nullptr || !object->isWidgetType())
        return nullptr;
    auto* widget = static_cast<QWidget*>(object);
    if (className == QLatin1String("TPanel"))
        return new QAccessibleWidget(widget, QAccessible::Pane);
    if (className == QLatin1String("TRadioGroup"))
        return new QAccessibleWidget(widget, QAccessible::Grouping);
    return nullptr;
}
} // namespace

void InstallGroupAccessible() {
    static const bool installed = (QAccessible::installFactory(GroupFactory), true);
    (void)installed;
}
