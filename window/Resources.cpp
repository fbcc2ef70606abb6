#include "Resources.h"

#include <QString>

// A static library's resources are registered by hand before their first use.
static void RegisterResources() {
    Q_INIT_RESOURCE(Launcher);
}

namespace {
struct Registration {
    Registration() { RegisterResources(); }
};

void EnsureRegistered() {
    static const Registration registration;
}
} // namespace

QPixmap BackgroundPicture() {
    EnsureRegistered();
    return QPixmap(QStringLiteral(":/background.jpg"));
}

QIcon LauncherIcon() {
    EnsureRegistered();
    return QIcon(QStringLiteral(":/icon.png"));
}
