#include "keyring/SessionBusProbe.h"

#include "keyring/KeyringRequest.h"
#include "keyring/KeyringWait.h"

#include <QCoreApplication>
#include <dbus/dbus.h>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace {
constexpr char kSilent[] = "the session bus did not answer";

// One try at the bus, shared by the thread that makes it and the waits for it.
struct Attempt {
    std::mutex mutex;
    bool done = false;
    std::string failure;    // why the bus refused; empty when it took the connection
    bool awaited = false;   // a wait of the main thread is on: wake it when done
    bool outlasted = false; // a wait gave up on it
};

// Connects and registers on the bus as Qt would, and hangs up again.
void Try(const std::shared_ptr<Attempt>& attempt) {
    DBusError error;
    dbus_error_init(&error);
    std::string failure;
    if (DBusConnection* connection = dbus_bus_get_private(DBUS_BUS_SESSION, &error)) {
        dbus_connection_set_exit_on_disconnect(connection, FALSE);
        dbus_connection_close(connection);
        dbus_connection_unref(connection);
    } else {
        failure = error.message ? error.message : "the session bus could not be reached";
    }
    dbus_error_free(&error);
    const std::lock_guard<std::mutex> lock(attempt->mutex);
    attempt->done = true;
    attempt->failure = failure;
    if (attempt->awaited)
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [] {}, Qt::QueuedConnection);
}

// The attempt made last, while it goes on or until a wait takes its result. Used by the main
// thread only.
std::shared_ptr<Attempt>& Current() {
    static std::shared_ptr<Attempt> current;
    return current;
}
} // namespace

void AwaitSessionBus(std::chrono::steady_clock::time_point deadline) {
    std::shared_ptr<Attempt>& current = Current();
    if (current) {
        const std::lock_guard<std::mutex> lock(current->mutex);
        if (!current->done && current->outlasted)
            throw KeyringError(kSilent);
    }
    if (!current) {
        current = std::make_shared<Attempt>();
        std::thread(Try, current).detach();
    }
    const std::shared_ptr<Attempt> attempt = current;
    {
        const std::lock_guard<std::mutex> lock(attempt->mutex);
        attempt->awaited = true;
    }
    const bool done = WaitUntil(deadline, [&] {
        const std::lock_guard<std::mutex> lock(attempt->mutex);
        return attempt->done;
    });
    const std::lock_guard<std::mutex> lock(attempt->mutex);
    attempt->awaited = false;
    if (!done) {
        attempt->outlasted = true;
        throw KeyringError(kSilent);
    }
    current.reset();
    if (!attempt->failure.empty())
        throw KeyringError(attempt->failure);
}
