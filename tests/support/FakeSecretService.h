#pragma once

// A stand-in for the desktop's keyring on the session bus, under a name of its own (point the
// keyring store at it with SECRET_SERVICE_BUS_NAME). It runs in a thread of its own and answers
// the few Secret Service calls that storing and fetching one password make, over a plain session.
// It can hold its collection locked, so that every use needs the player's prompt, which the player
// may dismiss; it can lack the default collection until asked to create it; and it can be silent:
// then it owns its name but never answers at all.

#include <chrono>
#include <memory>
#include <optional>
#include <string>

class FakeSecretService {
public:
    struct Behaviour {
        bool silent = false;
        bool locked = false;
        // How long the player takes to answer the unlock prompt; never when empty.
        std::optional<std::chrono::milliseconds> promptAnswer;
        std::optional<std::string> storedSecret;
        bool playerDismisses = false; // the prompt ends dismissed, the collection stays locked
        bool withoutDefaultCollection = false;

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

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};
