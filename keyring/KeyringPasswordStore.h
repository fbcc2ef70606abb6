#pragma once

#include "keyring/KeyringWait.h"
#include "launch/PasswordStore.h"

#include <QString>
#include <chrono>
#include <memory>
#include <string>

class KeyringRequest;
class QDBusConnection;

// The server password in the desktop's keyring, through the Secret Service (gnome-keyring,
// KWallet, KeePassXC and others): one entry labelled "Quorbel Launcher server password", with the
// attributes service "Quorbel Launcher" and key "server password" (and, as libsecret writes it,
// xdg:schema "org.quorbel.Launcher.ServerPassword"). It is looked for by service and key alone, as
// secret-tool looks for it, also in a locked collection, which the keyring's prompt unlocks. There
// is no fallback: without a keyring the password is kept nowhere.
//
// No request may freeze the launcher. Without a session bus, with a bus or a keyring that does not
// answer, or without a keyring, a fetch or a store fails (PasswordStoreError) within `answer`,
// connecting to the bus included. Only while the keyring shows its own prompt (to unlock it, for
// instance) does a request wait for the player, `prompt` at most in all; then the prompt is
// dismissed. An answer that comes too late is ignored. While a request waits, the windows keep
// painting and the player's input waits (see WaitUntil).
class KeyringPasswordStore : public PasswordStore {
public:
    struct Patience {
        std::chrono::milliseconds answer{2000};
        std::chrono::milliseconds prompt{60000};
    };

    KeyringPasswordStore();
    // The requests' patience measured on `now` (the steady clock, but in tests); connecting to the
    // bus is measured on the steady clock.
    explicit KeyringPasswordStore(Patience patience,
                                  KeyringClock now = std::chrono::steady_clock::now);
    KeyringPasswordStore(const KeyringPasswordStore&) = delete;
    KeyringPasswordStore& operator=(const KeyringPasswordStore&) = delete;
    ~KeyringPasswordStore() override;

    // Both throw PasswordStoreError with the reason: for a fetch, whenever the kept password could
    // not be read (no keyring, no answer in time, a prompt dismissed, the entry locked, any
    // refusal). A fetch gives "" only when the keyring holds no entry. The error's cause is
    // Missing when the desktop has no keyring at all (no session bus, no keyring service on it),
    // Refused otherwise (a silent bus or keyring included).
    void Store(const std::string& password) override;
    std::string Fetch() override;

    // Starts the next fetch without waiting for the keyring's answers: the keyring looks for the
    // entry while the caller goes on, and Fetch takes the answers; the keyring's patience starts
    // only then. Waits only to connect to the session bus (`answer` at most). Shows no prompt,
    // changes nothing and never throws; a fetch that does not come leaves just a search behind.
    void PrepareFetch();

    // Starts the first try at the session bus, which every store waits for before it connects,
    // and the key pair of the first encrypted session (SecretTransfer::MakeKeyPairAhead), so
    // that both run on threads of their own while the program starts Qt: the program's start
    // calls it first thing.
    static void ConnectAhead();

private:
    // This store's own connection to the session bus, opened again when it was lost.
    QDBusConnection Bus();
    std::unique_ptr<KeyringRequest> NewRequest();

    Patience patience_;
    KeyringClock now_;
    QString connectionName_;
    bool opened_ = false; // Qt holds a connection under connectionName_
    std::unique_ptr<KeyringRequest> prepared_;
};
