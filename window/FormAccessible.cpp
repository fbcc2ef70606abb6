/*
 * Gives screen readers a filtered view of the form's direct children. The count, the lookup by
 * index and the reverse lookup all draw on Parts, which is gathered anew at each call, so they
 * agree with each other while the children stay the same. Qt reaches this view through FormFactory
 * once that is installed.
 */
#include "window/FormAccessible.h"

#include "launch/FormDesign.h"

#include <QAccessibleWidget>
#include <QList>

namespace {

// Whether screen readers meet the control: every part of the window but the controls of the
// form's description that have nothing to read out.
bool ReadOut(const QWidget* control) {
    // A child that is a window of its own, such as a dialog, is not a part of this one.
    if (control->isWindow())
        return false;
    const ControlDesign* design = FindControl(control->objectName().toStdString());
    return design == nullptr || !design->accessibleName.empty() || !design->text.empty();
}

class FormAccessible : public QAccessibleWidget {
public:
    explicit FormAccessible(QWidget* form) : QAccessibleWidget(form, QAccessible::Window) {}

    int childCount() const override { return static_cast<int>(Parts().size()); }

    QAccessibleInterface* child(int index) const override {
        const QList<QWidget*> parts = Parts();
        if (index < 0 || index >= parts.size())
            return nullptr;
        return QAccessible::queryAccessibleInterface(parts[index]);
    }

    int indexOfChild(const QAccessibleInterface* child) const override {
        // The type test makes the cast below valid; a widget that Parts leaves out also gives -1,
        // from indexOf.
        if (child == nullptr || child->object() == nullptr || !child->object()->isWidgetType())
            return -1;
        return static_cast<int>(Parts().indexOf(static_cast<QWidget*>(child->object())));
    }

private:
    QList<QWidget*> Parts() const {
        QList<QWidget*> parts;
        for (QObject* object : widget()->children()) {
            if (object->isWidgetType() && ReadOut(static_cast<QWidget*>(object)))
                parts.append(static_cast<QWidget*>(object));
        }
        return parts;
    }
};

QAccessibleInterface* FormFactory(const QString& className, QObject* object) {
    if (className == QLatin1String("TForm1") && object != nullptr && object->isWidgetType())
        return new FormAccessible(static_cast<QWidget*>(object));
    // Null means that this factory does not serve the class, and Qt looks further.
    return nullptr;
}

} // namespace

void InstallFormAccessible() {
    // The initialiser of a local static runs once, so further calls do not install the factory
    // again.
    static const bool installed = (QAccessible::installFactory(FormFactory), true);
    (void)installed;
}
