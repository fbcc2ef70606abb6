#pragma once

#include "launch/PasswordStore.h"

#include <cstddef>
#include <string>
#include <utility>

// The server password in the Windows Credential Manager: one generic credential of the current
// user, target name "Quorbel Launcher/server password", persisted on this computer. Its secret is
// the password in UTF-16LE without a terminating NUL, as Windows' credential dialog and cmdkey
// keep a generic credential's password, so that each reads what the other wrote; the launcher's
// password is the ANSI code page's bytes, turned into UTF-16 to be stored and back when read.
// There is no fallback: where the Credential Manager refuses, the password is kept nowhere.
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
    // The longest password in UTF-16 units, two bytes each: 1,280 characters (a character beyond
    // the Basic Multilingual Plane, which no ANSI code page but GB18030 has, counts twice).
    static constexpr std::size_t kMaxPasswordCharacters = kMaxPasswordBytes / 2;

    // Tests give a target name of their own, so that they never touch the player's password, and
    // a code page of their choice; CP_ACP is the system's ANSI code page.
    explicit CredentialPasswordStore(std::wstring targetName = kTargetName,
                                     unsigned codePage = 0 /* CP_ACP */);

    // Replaces the credential with the password in UTF-16LE; the empty text deletes it (none is
    // no failure). Throws PasswordStoreError, and stores nothing, also for a password longer than
    // kMaxPasswordCharacters and for bytes that are no text of the code page (they would come
    // back as other bytes).
    void Store(const std::string& password) override;

    // The credential's password in the code page's bytes; empty when there is none. Throws
    // PasswordStoreError when the Credential Manager cannot be read, and when its password is no
    // text that the window's single-line field can show as itself: an odd number of bytes (no
    // UTF-16), a line break or a NUL, a character that the code page lacks (the fields' own
    // refusal). The
    // credential stays as it is then.
    std::string Fetch() override;

private:
    std::wstring targetName_;
    unsigned codePage_;
};
