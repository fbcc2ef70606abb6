#pragma once

#include "launch/PasswordStore.h"
#include "launch/PasswordStoreError.h"

#include <optional>
#include <string>

// A password store in memory, which counts what is asked of it and can be told to refuse stores
// or fetches.
class MemoryPasswordStore : public PasswordStore {
public:
    using Cause = PasswordStoreError::Cause;

    explicit MemoryPasswordStore(std::string kept = "") : kept_(std::move(kept)) {}

    void Store(const std::string& password) override {
        ++stores_;
        if (refusingStores_) {
            throw PasswordStoreError("The keyring refused the password", *refusingStores_);
        }
        kept_ = password;
    }
    std::string Fetch() override {
        ++fetches_;
        if (refusingFetches_) {
            throw PasswordStoreError("The keyring did not give the password", *refusingFetches_);
        }
        return kept_;
    }

    // From now on every store, or every fetch, fails for that cause.
    void RefuseStores(Cause cause = Cause::Refused) { refusingStores_ = cause; }
    void RefuseFetches(Cause cause = Cause::Refused) { refusingFetches_ = cause; }
    // A storage that is not there at all: both fail.
    void BeMissing() {
        RefuseStores(Cause::Missing);
        RefuseFetches(Cause::Missing);
    }

    const std::string& kept() const { return kept_; }
    int fetches() const { return fetches_; }
    int stores() const { return stores_; }

private:
    std::string kept_;
    int fetches_ = 0;
    int stores_ = 0;
    std::optional<Cause> refusingStores_;
    std::optional<Cause> refusingFetches_;
};
