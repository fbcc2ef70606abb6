#pragma once

#include "keyring/KeyringWait.h"
#include "launch/Exception.h"

#include <QDBusConnection>
#include <QDBusObjectPath>
#include <QDBusPendingCall>
#include <QList>
#include <QMap>
#include <QString>
#include <chrono>
#include <future>
#include <memory>
#include <optional>
#include <string>

class SecretTransfer;

// A keyring request that the keyring refused, or that it did not answer in time: the reason, and
// the name of the keyring's error (empty when there was no answer). `noBus`: there is no session
// bus to ask at all.
class KeyringError : public Exception {
public:
    explicit KeyringError(const std::string& reason, QString name = {}, bool noBus = false)
        : Exception(reason), name_(std::move(name)), noBus_(noBus) {}

    const QString& name() const { return name_; }
    bool noBus() const { return noBus_; }

private:
    QString name_;
    bool noBus_;
};

// One request to the desktop's keyring through the Secret Service on the session bus: the calls
// of one fetch or one store, each waiting for its answer until the request's deadline, and the
// keyring's own prompts, waited for while they show. Secrets travel encrypted when the keyring
// offers encryption, and as they are (within the user's own bus) when it does not. Every failure
// throws KeyringError.
//
// Each wait, for an answer or for the end of a prompt, keeps the program's windows painting but
// holds back the player's input (see WaitUntil). A keyring that leaves the bus while its prompt
// shows has had its prompt dismissed.
class KeyringRequest {
public:
    using Attributes = QMap<QString, QString>;
    struct Items {
        QList<QDBusObjectPath> unlocked;
        QList<QDBusObjectPath> locked;
    };

    // `answer`: how long the keyring may take to answer, from the start and again after each of
    // its prompts; `prompt`: how long, from the start, a prompt may wait for the player; both
    // measured on `now`.
    KeyringRequest(QDBusConnection bus, std::chrono::milliseconds answer,
                   std::chrono::milliseconds prompt, KeyringClock now);
    KeyringRequest(const KeyringRequest&) = delete;
    KeyringRequest& operator=(const KeyringRequest&) = delete;
    ~KeyringRequest(); // closes the session, without waiting

    // Starts the request's times again, for a request whose calls were sent ahead and whose
    // answers are taken now: the keyring's patience counts from here.
    void Restart();
    // Asks for the session through which secrets travel without waiting for it, so that it is
    // ready by the time a secret is read; the keyring works on it meanwhile.
    void PrepareSession();
    // Sends the search without waiting for its answer, which the next Search takes.
    void PrepareSearch(const Attributes& attributes);
    Items Search(const Attributes& attributes);
    // False when the player dismissed the keyring's prompt.
    bool Unlock(const QList<QDBusObjectPath>& objects);
    // The item's secret. Refused (KeyringError) when the keyring leaves the item out of its
    // answer, as it does for one locked since the search, or sends it for another session.
    std::string Secret(const QDBusObjectPath& item);
    // Stores the secret in the collection, replacing an item with the same attributes; the
    // item's path.
    QDBusObjectPath CreateItem(const QString& collection, const QString& label,
                               const Attributes& attributes, const std::string& secret);
    void CreateCollection(const QString& label, const QString& alias);
    void Delete(const QDBusObjectPath& item);

private:
    using TimePoint = std::chrono::steady_clock::time_point;

    QDBusPendingCall Send(const QString& path, const QString& interface, const QString& method,
                          const QList<QVariant>& arguments = {});
    QDBusMessage Receive(QDBusPendingCall pending);
    QDBusMessage Call(const QString& path, const QString& interface, const QString& method,
                      const QList<QVariant>& arguments = {});
    // Shows the prompt that a call asked for, at `path` of the keyring `owner`, and waits until
    // the player answers; false when the player dismissed it or the keyring left the bus. The
    // prompt's result goes to `result` when asked for.
    bool Prompt(const QString& owner, const QDBusObjectPath& path, QVariant* result = nullptr);
    // Opens the session: encrypted when the keyring offers it, plain otherwise. The key of an
    // encrypted one is agreed on a thread of its own meanwhile, while the next call goes out
    // (AwaitKey).
    void EnsureSession();
    // Waits for the key agreed for the session, when one is being agreed; refused when the
    // keyring's public value was no value of the group.
    void AwaitKey();

    QDBusConnection bus_;
    QString service_;
    std::chrono::milliseconds answer_;
    std::chrono::milliseconds prompt_;
    KeyringClock now_;
    TimePoint answerBy_;
    TimePoint giveUpBy_;
    std::optional<QDBusPendingCall> opening_;
    std::optional<QDBusPendingCall> searching_;
    QDBusObjectPath session_;
    std::unique_ptr<SecretTransfer> transfer_; // none for a plain session
    std::future<bool> agreement_;              // of transfer_'s key; ends before transfer_ goes
};
