#include "launch/windows/CredentialPasswordStore.h"

#include "launch/PasswordStoreError.h"
#include "launch/windows/SystemMessage.h"

#include "launch/windows/WindowsApi.h"

#include <wincred.h>

namespace {
[[noreturn]] void ThrowStoreError(const char* what, DWORD error) {
    throw PasswordStoreError(std::string("The server password could not be ") + what +
                                 " the Windows Credential Manager: " + SystemMessage(error) + ".",
                             error == ERROR_NO_SUCH_LOGON_SESSION
                                 ? PasswordStoreError::Cause::Missing
                                 : PasswordStoreError::Cause::Refused);
}
} // namespace

void CredentialPasswordStore::Store(const std::string& password) {
    if (password.empty()) {
        if (!CredDeleteW(targetName_.c_str(), CRED_TYPE_GENERIC, 0)) {
            const DWORD error = GetLastError();
            if (error != ERROR_NOT_FOUND) {
                ThrowStoreError("removed from", error);
            }
        }
        return;
    }
    if (password.size() > kMaxPasswordBytes) {
        throw PasswordStoreError("The server password could not be saved in the Windows "
                                 "Credential Manager: it is longer than " +
                                 std::to_string(kMaxPasswordBytes) + " bytes.");
    }
    CREDENTIALW credential{};
    credential.Type = CRED_TYPE_GENERIC;
    credential.TargetName = const_cast<wchar_t*>(targetName_.c_str());
    credential.Persist = CRED_PERSIST_LOCAL_MACHINE;
    credential.CredentialBlobSize = static_cast<DWORD>(password.size());
    credential.CredentialBlob = reinterpret_cast<BYTE*>(const_cast<char*>(password.data()));
    if (!CredWriteW(&credential, 0)) {
        ThrowStoreError("saved in", GetLastError());
    }
}

std::string CredentialPasswordStore::Fetch() {
    PCREDENTIALW credential = nullptr;
    if (!CredReadW(targetName_.c_str(), CRED_TYPE_GENERIC, 0, &credential)) {
        const DWORD error = GetLastError();
        if (error == ERROR_NOT_FOUND) {
            return {};
        }
        ThrowStoreError("read from", error);
    }
    std::string password(reinterpret_cast<const char*>(credential->CredentialBlob),
                         credential->CredentialBlobSize);
    CredFree(credential);
    return password;
}
