/*
 * Presents the strip to assistive tools as a parent with one child interface per tab. Qt calls the
 * factory to get the parent, which creates children on request and remembers their registered ids
 * by index. The children hold no caption or state of their own but read the strip each time, and
 * their press action goes back through SetTabIndex.
 */
#include "window/controls/TabSetAccessible.h"

#include "window/controls/TabSet.h"

#include <QPointer>

namespace {
// One tab of the strip.
class TabAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    TabAccessible(TTabSet* strip, int index) : strip_(strip), index_(index) {}

    // The pointer turns null when the strip is destroyed, and SetTabs may leave fewer tabs than
    // this index. The interface outlives both cases, so the methods that read a caption, a
    // rectangle or the selection check here first.
    bool isValid() const override { return strip_ && index_ < strip_->Tabs().size(); }
    // A tab has no QObject behind it, which is why child() registers the interface by hand and the
    // strip's destructor deletes it.
    QObject* object() const override { return nullptr; }
    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(strip_.data());
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessible::Role role() const override { return QAccessible::PageTab; }

    QString text(QAccessible::Text kind) const override {
        if (!isValid() || kind != QAccessible::Name)
            return QString();
        return strip_->Tabs().at(index_);
    }
    void setText(QAccessible::Text, const QString&) override {}

    QAccessible::State state() const override {
        QAccessible::State state;
        state.selectable = true;
        state.selected = isValid() && strip_->TabIndex() == index_;
        state.invisible = !isValid() || !strip_->isVisible();
        return state;
    }

    QRect rect() const override {
        if (!isValid())
            return QRect();
        const ShapeRect bounds = strip_->Design().TabBounds(index_);
        const QRect tab(bounds.left, bounds.top, bounds.width, bounds.height);
        // Accessibility works in screen coordinates, so the corner is mapped from the strip while
        // the size stays as it is.
        return QRect(strip_->mapToGlobal(tab.topLeft()), tab.size());
    }

    void* interface_cast(QAccessible::InterfaceType type) override {
        // The cast has to happen before the conversion to void*, because the action interface is a
        // second base class and its address differs from that of this.
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                    : nullptr;
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& name) override {
        // The press takes the same path as a click, so a receiver of changing can refuse it as
        // well.
        if (name == pressAction() && isValid())
            strip_->SetTabIndex(index_);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QPointer<TTabSet> strip_;
    int index_;
};

QAccessibleInterface* Factory(const QString& className, QObject* object) {
    if (className == QLatin1String("TTabSet") && object != nullptr && object->isWidgetType())
        return new TabSetAccessible(static_cast<TTabSet*>(object));
    return nullptr;
}
} // namespace

TabSetAccessible::TabSetAccessible(TTabSet* strip)
    : QAccessibleWidget(strip, QAccessible::PageTabList) {}

TabSetAccessible::~TabSetAccessible() {
    // Registered interfaces belong to Qt's cache, and with no object behind them nothing else here
    // would release them.
    for (QAccessible::Id id : std::as_const(tabs_))
        QAccessible::deleteAccessibleInterface(id);
}

TTabSet* TabSetAccessible::strip() const {
    return static_cast<TTabSet*>(widget());
}

int TabSetAccessible::childCount() const {
    return static_cast<int>(strip()->Tabs().size());
}

QAccessibleInterface* TabSetAccessible::child(int index) const {
    if (index < 0 || index >= childCount())
        return nullptr;
    // Asking twice for an index gives the same interface. An entry whose tab has gone stays in the
    // table and serves again if the strip grows back to that index.
    if (const auto known = tabs_.constFind(index); known != tabs_.cend())
        return QAccessible::accessibleInterface(*known);
    auto* tab = new TabAccessible(strip(), index);
    tabs_.insert(index, QAccessible::registerAccessibleInterface(tab));
    return tab;
}

int TabSetAccessible::indexOfChild(const QAccessibleInterface* child) const {
    for (auto it = tabs_.cbegin(); it != tabs_.cend(); ++it) {
        // Finds just those tabs that child() has already created, and gives -1 for any other
        // interface.
        if (QAccessible::accessibleInterface(it.value()) == child)
            return it.key();
    }
    return -1;
}

QAccessibleInterface* TabSetAccessible::childAt(int x, int y) const {
    for (int i = 0; i < childCount(); ++i) {
        QAccessibleInterface* tab = child(i);
        // The point and the rectangle are both in screen coordinates.
        if (tab->rect().contains(x, y))
            return tab;
    }
    return nullptr;
}

void InstallTabSetAccessible() {
    // The comma expression gives the static a value, since installFactory returns none; its
    // initialiser runs once however many strips are constructed.
    static const bool installed = (QAccessible::installFactory(Factory), true);
    (void)installed;
}
