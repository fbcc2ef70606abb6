#include "keyring/SessionBusProbe.h"

#include "keyring/KeyringRequest.h"
#include "keyring/KeyringWait.h"

#include <QCoreApplication>
#include <algorithm>
#include <cstdlib>
#include <dbus/dbus.h>
#include <memory>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace {
using Clock = std::chrono::steady_clock;

constexpr char kSilent[] = "the session bus did not answer";
constexpr std::chrono::milliseconds kSlice{100};
constexpr char kAddressVariable[] = "DBUS_SESSION_BUS_ADDRESS";
// An address of no transport: libdbus refuses it at once.
constexpr char kNoBus[] = "disabled:";

// One try at the bus, shared by the thread that makes it and the waits for it.
struct Attempt {
    std::mutex mutex;
    bool done = false;
    std::string failure; // why the bus refused; empty when it answered
    bool noBus = false;  // there was no bus to connect to
    // When the try gives up: a wait that takes a try started ahead moves it to its own deadline.
    Clock::time_point deadline;
    bool awaited = false; // a wait of the main thread is on: wake it when done
};

// The session bus's address, found as libdbus finds it: the variable, else the bus socket in the
// runtime folder, else an autolaunched bus.
std::string SessionBusAddress() {
    if (const char* address = std::getenv(kAddressVariable); address && *address)
        return address;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime) {
        const std::string socket = std::string(runtime) + "/bus";
        struct stat status {};
        if (::stat(socket.c_str(), &status) == 0 && S_ISSOCK(status.st_mode) &&
            status.st_uid == ::getuid()) {
            char* escaped = dbus_address_escape_value(socket.c_str());
            const std::string address = escaped ? std::string("unix:path=") + escaped : "";
            dbus_free(escaped);
            if (!address.empty())
                return address;
        }
    }
    return "autolaunch:";
}

// Connects, says Hello as every client of a bus does first, and hangs up again; gives up at the
// attempt's deadline. The reason when the bus refused or was silent; empty when it answered.
// `noBus` tells that no bus took the connection at all.
std::string Try(const std::string& address, Attempt& attempt, bool& noBus) {
    DBusError error;
    dbus_error_init(&error);
    DBusConnection* connection = dbus_connection_open_private(address.c_str(), &error);
    if (!connection) {
        std::string failure = error.message ? error.message : "no session bus";
        dbus_error_free(&error);
        noBus = true;
        return failure;
    }
    dbus_connection_set_exit_on_disconnect(connection, FALSE);
    std::string failure = kSilent;
    DBusMessage* hello = dbus_message_new_method_call(DBUS_SERVICE_DBUS, DBUS_PATH_DBUS,
                                                      DBUS_INTERFACE_DBUS, "Hello");
    dbus_uint32_t serial = 0;
    if (hello && dbus_connection_send(connection, hello, &serial)) {
        for (bool answered = false; !answered;) {
            Clock::time_point deadline;
            {
                const std::lock_guard<std::mutex> lock(attempt.mutex);
                deadline = attempt.deadline;
            }
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
            if (left.count() <= 0)
                break;
            // In slices, so that a deadline moved later is seen.
            const auto slice = std::min(left, kSlice);
            if (!dbus_connection_read_write(connection, static_cast<int>(slice.count()))) {
                failure = "the session bus closed the connection";
                break;
            }
            while (DBusMessage* message = dbus_connection_pop_message(connection)) {
                if (dbus_message_get_reply_serial(message) == serial) {
                    answered = true;
                    failure.clear();
                    if (dbus_message_get_type(message) == DBUS_MESSAGE_TYPE_ERROR)
                        failure = dbus_message_get_error_name(message);
                }
                dbus_message_unref(message);
            }
        }
    }
    if (hello)
        dbus_message_unref(hello);
    dbus_connection_close(connection);
    dbus_connection_unref(connection);
    return failure;
}

bool silent = false; // the bus did not answer once: for good. Used by the main thread only.

std::shared_ptr<Attempt> Start(Clock::time_point deadline) {
    const auto attempt = std::make_shared<Attempt>();
    attempt->deadline = deadline;
    std::thread([attempt, address = SessionBusAddress()] {
        bool noBus = false;
        std::string failure = Try(address, *attempt, noBus);
        const std::lock_guard<std::mutex> lock(attempt->mutex);
        attempt->done = true;
        attempt->failure = std::move(failure);
        attempt->noBus = noBus;
        if (attempt->awaited)
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [] {}, Qt::QueuedConnection);
    }).detach(); // ends by the deadline, but for an address whose connecting hangs
    return attempt;
}

// The try started ahead, until a wait takes it. Used by the main thread only.
std::shared_ptr<Attempt>& Ahead() {
    static std::shared_ptr<Attempt> ahead;
    return ahead;
}
} // namespace

void TrySessionBusAhead(Clock::time_point deadline) {
    if (!silent && !Ahead())
        Ahead() = Start(deadline);
}

void AwaitSessionBus(Clock::time_point deadline) {
    if (silent)
        throw KeyringError(kSilent);
    std::shared_ptr<Attempt> attempt = std::exchange(Ahead(), nullptr);
    if (!attempt)
        attempt = Start(deadline);
    {
        const std::lock_guard<std::mutex> lock(attempt->mutex);
        attempt->awaited = true;
        attempt->deadline = std::max(attempt->deadline, deadline);
    }
    const bool done = WaitUntil(deadline, [&] {
        const std::lock_guard<std::mutex> lock(attempt->mutex);
        return attempt->done;
    });
    const std::lock_guard<std::mutex> lock(attempt->mutex);
    attempt->awaited = false;
    if (!done || attempt->failure == kSilent) {
        silent = true;
        qputenv(kAddressVariable, kNoBus);
        throw KeyringError(kSilent);
    }
    if (!attempt->failure.empty())
        throw KeyringError(attempt->failure, {}, attempt->noBus);
}
