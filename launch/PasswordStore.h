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

    // The kept text; "" when nothing is kept. Throws PasswordStoreError when what is kept could
    // not be read: no storage, no answer in time, a prompt that the player dismissed, an entry
    // that stayed locked. A failure is never an empty password: the caller must know that it
    // has not seen what is kept, so that it does not remove it.
    virtual std::string Fetch() = 0;
};
