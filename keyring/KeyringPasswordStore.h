#pragma once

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
// xdg:schema "org.quorbel.Launcher.ServerPassword"). There is no fallback: without a keyring the
// password is kept nowhere.
//
// No request may freeze the launcher. Without a session bus, without a keyring, or with one that
// does not answer, a fetch gives the empty text and a store fails within `answer`. Only while the
// keyring shows its own prompt (to unlock it, for instance) does a request wait for the player,
// `prompt` at most in all; then the prompt is dismissed. An answer that comes too late is ignored.
//
// A fetch that could not reach the keyring, or whose prompt the player dismissed, remembers so:
// storing the empty password after it leaves the entry alone, since the player was never shown
// the password that it would remove.
class KeyringPasswordStore : public PasswordStore {
public:
    struct Patience {
        std::chrono::milliseconds answer{2000};
        std::chrono::milliseconds prompt{60000};
    };

    KeyringPasswordStore();
    explicit KeyringPasswordStore(Patience patience);
    KeyringPasswordStore(const KeyringPasswordStore&) = delete;
    KeyringPasswordStore& operator=(const KeyringPasswordStore&) = delete;
    ~KeyringPasswordStore() override;

    // Throws PasswordStoreError with the reason.
    void Store(const std::string& password) override;
    std::string Fetch() override;

    // Starts the next fetch without waiting for the keyring: the keyring looks for the entry
    // while the caller goes on, and Fetch takes the answers when it comes. Shows no prompt and
    // changes nothing; a fetch that does not come leaves just a search behind.
    void PrepareFetch();

private:
    // This store's own connection to the session bus, opened again when it was lost.
    QDBusConnection Bus();
    std::unique_ptr<KeyringRequest> NewRequest();

    Patience patience_;
    QString connectionName_;
    std::unique_ptr<KeyringRequest> prepared_;
    bool fetchFailed_ = false;
};
