#pragma once

// A stand-in for the desktop's keyring on the session bus, under a name of its own (point the
// keyring store at it with SECRET_SERVICE_BUS_NAME). It runs in a thread of its own and answers
// the few Secret Service calls that storing and fetching one password make, over an encrypted
// session ("dh-ietf1024-sha256-aes128-cbc-pkcs7") or, when it offers no other, a plain one.
// Its searches match the attributes as gnome-keyring does: every attribute searched for must be the
// item's, but xdg:schema never matches an item of a locked collection.
// It can hold its collection locked, so that every use needs the player's prompt, which the player
// may dismiss; it can lack the default collection until asked to create it; it can be silent:
// then it owns its name but never answers at all; and it can misbehave in the ways below.

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class FakeSecretService {
public:
    using Attributes = std::map<std::string, std::string>;
    // The attributes of the launcher's entry, as the launcher writes them.
    static Attributes LauncherAttributes();

    struct Behaviour {
        bool silent = false;
        bool locked = false;
        // How long the player takes to answer the unlock prompt; never when empty.
        std::optional<std::chrono::milliseconds> promptAnswer;
        std::optional<std::string> storedSecret;
        bool playerDismisses = false; // the prompt ends dismissed, the collection stays locked
        bool withoutDefaultCollection = false;
        // The error that a store into the missing default collection gets.
        std::string missingCollectionError = "org.freedesktop.Secret.Error.NoSuchObject";
        bool plainOnly = false; // offers no encrypted session
        // The search finds the entry unlocked, but the read comes after it was locked: the
        // secrets' answer leaves the entry out, as gnome-keyring's does.
        bool lockedBetweenSearchAndRead = false;
        bool leavesDuringPrompt = false; // leaves the bus once its prompt shows
        bool secretForOtherSession = false;
        // Answers an encrypted session with a public value outside the group (1).
        bool publicValueOutsideGroup = false;
        // The attributes of the stored entry; a store sets them as it stores the secret.
        Attributes storedAttributes = LauncherAttributes();
        // An entry with the attributes below in another, unlocked collection, found first.
        std::optional<std::string> copyElsewhere;
        Attributes copyAttributes = LauncherAttributes();

        static Behaviour Silent() {
            Behaviour b;
            b.silent = true;
            return b;
        }
        static Behaviour Locked(std::optional<std::chrono::milliseconds> promptAnswer,
                                std::optional<std::string> storedSecret = std::nullopt) {
            Behaviour b;
            b.locked = true;
            b.promptAnswer = promptAnswer;
            b.storedSecret = std::move(storedSecret);
            return b;
        }
    };

    FakeSecretService(const std::string& busName, Behaviour behaviour);
    FakeSecretService(const FakeSecretService&) = delete;
    FakeSecretService& operator=(const FakeSecretService&) = delete;
    ~FakeSecretService();

    // What the keyring holds now; empty when nothing.
    std::optional<std::string> storedSecret() const;
    int promptsShown() const;
    int promptsDismissed() const;
    int collectionsCreated() const;
    Attributes storedAttributes() const;
    std::optional<std::string> copyElsewhere() const;
    // The secrets that arrived encrypted, and that went out encrypted.
    int secretsEncrypted() const;
    // The attributes of each search so far, oldest first.
    std::vector<Attributes> searches() const;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};
