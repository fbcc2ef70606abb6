#include "keyring/KeyringPasswordStore.h"

#include "keyring/KeyringRequest.h"
#include "keyring/SecretTransfer.h"
#include "keyring/SessionBusProbe.h"
#include "launch/PasswordStoreError.h"

#include <QDBusConnection>
#include <QDBusError>

namespace {
const QString kLabel = QStringLiteral("Quorbel Launcher server password");
const QString kDefaultCollection = QStringLiteral("/org/freedesktop/secrets/aliases/default");

constexpr char kStayedLocked[] = "the keyring stayed locked";
constexpr char kNotUnlocked[] =
    "the keyring is locked, and its prompt to unlock it was dismissed or could not be shown";

// What names the entry, as the keyring's own tools (secret-tool, libsecret's lookups) look for it.
// Every search goes by these alone: gnome-keyring matches no xdg:schema on the items of a
// collection that has been locked since it started, so a search that names the schema misses the
// entry there.
KeyringRequest::Attributes EntryNames() {
    return {{QStringLiteral("service"), QStringLiteral("Quorbel Launcher")},
            {QStringLiteral("key"), QStringLiteral("server password")}};
}

// The entry as it is stored: its names, and the schema as libsecret writes it.
KeyringRequest::Attributes EntryAttributes() {
    KeyringRequest::Attributes attributes = EntryNames();
    attributes.insert(QStringLiteral("xdg:schema"),
                      QStringLiteral("org.quorbel.Launcher.ServerPassword"));
    return attributes;
}

bool IsError(const KeyringError& error, const char* name) {
    return error.name() == QLatin1String(name);
}

// The failure as the launcher's core sees it: the desktop has no keyring at all (no session bus,
// no keyring service on it), or the keyring is there and failed.
PasswordStoreError StoreError(const char* what, const KeyringError& error) {
    const bool missing = error.noBus() ||
                         IsError(error, "org.freedesktop.DBus.Error.ServiceUnknown") ||
                         IsError(error, "org.freedesktop.DBus.Error.NameHasNoOwner");
    return PasswordStoreError(std::string("The server password could not be ") + what +
                                  " the keyring: " + error.message() + ".",
                              missing ? PasswordStoreError::Cause::Missing
                                      : PasswordStoreError::Cause::Refused);
}

// Copies of the entry in other collections, left by other programs (secret-tool, with a schema of
// its own) or by earlier stores, would hide it from a fetch, which takes the first entry it finds:
// those it can reach without a prompt go. The search is the fetch's own, so that what goes is
// exactly what a fetch could take for the password, and nothing else: entries named with other
// attributes stay. Only when the search names the kept entry, so that it is surely not among
// them.
void RemoveCopies(KeyringRequest& request, const QDBusObjectPath& kept) {
    const KeyringRequest::Items items = request.Search(EntryNames());
    if (!items.unlocked.contains(kept))
        return;
    for (const QDBusObjectPath& item : items.unlocked) {
        if (item != kept)
            request.Delete(item);
    }
}

// Into the default collection, creating it or unlocking it first when it has to be.
void Keep(KeyringRequest& request, const std::string& password) {
    bool created = false;
    bool unlocked = false;
    for (;;) {
        try {
            RemoveCopies(request, request.CreateItem(kDefaultCollection, kLabel, EntryAttributes(),
                                                     password));
            return;
        } catch (const KeyringError& error) {
            // A missing default collection: gnome-keyring has no such object, KeePassXC no object
            // at the path, and some keyrings no collection interface there.
            if (!created && (IsError(error, "org.freedesktop.Secret.Error.NoSuchObject") ||
                             IsError(error, "org.freedesktop.DBus.Error.UnknownObject") ||
                             IsError(error, "org.freedesktop.DBus.Error.UnknownMethod"))) {
                created = true;
                request.CreateCollection(QStringLiteral("Default keyring"),
                                         QStringLiteral("default"));
            } else if (!unlocked && IsError(error, "org.freedesktop.Secret.Error.IsLocked")) {
                unlocked = true;
                if (!request.Unlock({QDBusObjectPath(kDefaultCollection)}))
                    throw KeyringError(kNotUnlocked);
            } else {
                throw;
            }
        }
    }
}

// Throws when the locked objects stay locked; `again`: the keyring was unlocked once already.
void UnlockOnce(KeyringRequest& request, const QList<QDBusObjectPath>& locked, bool again) {
    if (again)
        throw KeyringError(kStayedLocked);
    if (!request.Unlock(locked))
        throw KeyringError(kNotUnlocked);
}

// Every entry that a fetch could find, also those in a locked collection, so that the password
// cannot come back.
void Remove(KeyringRequest& request) {
    for (bool unlocked = false;; unlocked = true) {
        const KeyringRequest::Items items = request.Search(EntryNames());
        for (const QDBusObjectPath& item : items.unlocked)
            request.Delete(item);
        if (items.locked.isEmpty())
            return;
        UnlockOnce(request, items.locked, unlocked);
    }
}

// The session is asked for first, so that the keyring agrees on its key while it searches. An
// entry found only in a locked collection is unlocked through the keyring's prompt.
std::string Find(KeyringRequest& request) {
    request.PrepareSession();
    for (bool unlocked = false;; unlocked = true) {
        const KeyringRequest::Items items = request.Search(EntryNames());
        if (!items.unlocked.isEmpty())
            return request.Secret(items.unlocked.first());
        if (items.locked.isEmpty())
            return {};
        UnlockOnce(request, {items.locked.first()}, unlocked);
    }
}
} // namespace

KeyringPasswordStore::KeyringPasswordStore() : KeyringPasswordStore(Patience{}) {}

KeyringPasswordStore::KeyringPasswordStore(Patience patience, KeyringClock now)
    : patience_(patience), now_(std::move(now)) {
    static int stores = 0;
    connectionName_ = QStringLiteral("quorbel-keyring-%1").arg(++stores);
}

KeyringPasswordStore::~KeyringPasswordStore() {
    prepared_.reset();
    if (opened_)
        QDBusConnection::disconnectFromBus(connectionName_);
}

QDBusConnection KeyringPasswordStore::Bus() {
    if (opened_) {
        QDBusConnection bus(connectionName_);
        if (bus.isConnected())
            return bus;
        QDBusConnection::disconnectFromBus(connectionName_);
        opened_ = false;
    }
    AwaitSessionBus(std::chrono::steady_clock::now() + patience_.answer);
    QDBusConnection bus =
        QDBusConnection::connectToBus(QDBusConnection::SessionBus, connectionName_);
    opened_ = true;
    if (!bus.isConnected())
        throw KeyringError(bus.lastError().message().toStdString(), bus.lastError().name(), true);
    return bus;
}

void KeyringPasswordStore::ConnectAhead() {
    TrySessionBusAhead(std::chrono::steady_clock::now() + Patience{}.answer);
    SecretTransfer::MakeKeyPairAhead();
}

std::unique_ptr<KeyringRequest> KeyringPasswordStore::NewRequest() {
    return std::make_unique<KeyringRequest>(Bus(), patience_.answer, patience_.prompt, now_);
}

void KeyringPasswordStore::PrepareFetch() {
    try {
        auto request = NewRequest();
        request->PrepareSession();
        request->PrepareSearch(EntryNames());
        prepared_ = std::move(request);
    } catch (const KeyringError&) {
        // The fetch tries again and meets the failure itself.
    }
}

std::string KeyringPasswordStore::Fetch() {
    try {
        std::unique_ptr<KeyringRequest> request = std::move(prepared_);
        if (request)
            request->Restart(); // the keyring's patience counts from the taking over
        else
            request = NewRequest();
        return Find(*request);
    } catch (const KeyringError& error) {
        throw StoreError("read from", error);
    }
}

void KeyringPasswordStore::Store(const std::string& password) {
    prepared_.reset(); // what it found may be out of date after this
    try {
        const std::unique_ptr<KeyringRequest> request = NewRequest();
        if (password.empty())
            Remove(*request);
        else
            Keep(*request, password);
    } catch (const KeyringError& error) {
        throw StoreError("saved in", error);
    }
}
