#pragma once

#include <string>

// The per-user protected storage of the server password, which is kept out of launcher.ini.
// It holds one text.
class PasswordStore {
public:
    virtual ~PasswordStore() = default;

    // Keeps the text, replacing what was kept before; the empty text removes what was kept.
    // Throws PasswordStoreError when the storage is missing or refuses.
    virtual void Store(const std::string& password) = 0;

    // The kept text; empty when nothing is kept, and also when the storage cannot be reached.
    virtual std::string Fetch() = 0;
};
