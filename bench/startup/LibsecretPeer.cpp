// A peer of the launcher in the start-up benchmark: a Qt Widgets window (one button, or the
// launcher's seventeen controls) that reads the server password through libsecret's lookup, as
// a program that uses libsecret does, on the main thread before its window shows, with the
// attributes by which the launcher looks for it.
//
//   libsecret-peer one-button|form

#include "bench/startup/PeerWindow.h"

#include <QApplication>
#include <QLineEdit>
#include <QWidget>
#include <cstdio>
#include <libsecret/secret.h>

int main(int argc, char* argv[]) {
    bool form = false;
    if (!PeerShape(argc, argv, form)) {
        std::fprintf(stderr, "usage: libsecret-peer one-button|form\n");
        return 2;
    }
    QApplication app(argc, argv);
    QWidget window;
    QLineEdit* passwordEdit = BuildPeerWindow(window, form);

    // The entry by service and key alone, whatever schema wrote it.
    SecretSchema schema{};
    schema.name = "org.quorbel.Launcher.ServerPassword";
    schema.flags = SECRET_SCHEMA_DONT_MATCH_NAME;
    schema.attributes[0] = {"service", SECRET_SCHEMA_ATTRIBUTE_STRING};
    schema.attributes[1] = {"key", SECRET_SCHEMA_ATTRIBUTE_STRING};
    GError* error = nullptr;
    gchar* password = secret_password_lookup_sync(
        &schema, nullptr, &error, "service", kPasswordService.toUtf8().constData(), "key",
        kPasswordKey.toUtf8().constData(), static_cast<char*>(nullptr));
    if (!password) {
        std::fprintf(stderr, "libsecret-peer: no password: %s\n",
                     error ? error->message : "no entry");
        if (error)
            g_error_free(error);
        return 1;
    }
    if (passwordEdit)
        passwordEdit->setText(QString::fromUtf8(password));
    secret_password_free(password);

    window.show();
    return app.exec();
}
