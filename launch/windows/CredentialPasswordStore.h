#pragma once

#include "launch/PasswordStore.h"

#include <cstddef>
#include <string>
#include <utility>

// The server password in the Windows Credential Manager: one generic credential of the current
// user, target name "Quorbel Launcher/server password", persisted on this computer, with the
// password's bytes as its secret. There is no fallback: where the Credential Manager refuses, the
// password is kept nowhere.
//
// A user without a credential store of his own (a logon session without one) has the Credential
// Manager missing (PasswordStoreError::Cause::Missing); every other failure is a refusal.
class CredentialPasswordStore : public PasswordStore {
public:
    static constexpr wchar_t kTargetName[] = L"Quorbel Launcher/server password";

    // The longest secret that the Credential Manager keeps, in bytes: 5 times 512, as Windows'
    // own wincred.h defines CRED_MAX_CREDENTIAL_BLOB_SIZE. mingw-w64's wincred.h says 512, which
    // would refuse passwords that Windows keeps, such as one that another program stored.
    static constexpr std::size_t kMaxPasswordBytes = 5 * 512;

    // Tests give a target name of their own, so that they never touch the player's password.
    explicit CredentialPasswordStore(std::wstring targetName = kTargetName)
        : targetName_(std::move(targetName)) {}

    // Replaces the credential; the empty text deletes it (none is no failure). Throws
    // PasswordStoreError.
    void Store(const std::string& password) override;

    // The credential's bytes; empty when there is none. Throws PasswordStoreError when the
    // Credential Manager cannot be read.
    std::string Fetch() override;

private:
    std::wstring targetName_;
};
