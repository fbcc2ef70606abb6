#pragma once

#include "launch/PasswordStore.h"
#include "launch/PasswordStoreError.h"

#include <string>

// A password store in memory, which counts what is asked of it and can be told to refuse.
class MemoryPasswordStore : public PasswordStore {
public:
    explicit MemoryPasswordStore(std::string kept = "") : kept_(std::move(kept)) {}

    void Store(const std::string& password) override {
        ++stores_;
        if (refusing_) {
            throw PasswordStoreError("The keyring refused the password");
        }
        kept_ = password;
    }
    std::string Fetch() override {
        ++fetches_;
        return kept_;
    }

    void RefuseStores() { refusing_ = true; }
    const std::string& kept() const { return kept_; }
    int fetches() const { return fetches_; }
    int stores() const { return stores_; }

private:
    std::string kept_;
    int fetches_ = 0;
    int stores_ = 0;
    bool refusing_ = false;
};
