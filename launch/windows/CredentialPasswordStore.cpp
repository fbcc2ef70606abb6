/*
 * Keeps one password as a generic credential, converting between code page bytes on the caller's
 * side and UTF-16LE in the credential. Store and Fetch share the target name and the code page, so
 * a password comes back as it was only if both work with the same two. Store proves its conversion
 * by a round trip before it writes; Fetch checks the text it read before it converts it. Failures
 * are thrown as PasswordStoreError, with the system's message where a Windows call refused.
 */
#include "launch/windows/CredentialPasswordStore.h"

#include "launch/PasswordStoreError.h"
#include "launch/windows/CodePageText.h"
#include "launch/windows/SystemMessage.h"

#include "launch/windows/WindowsApi.h"

#include <wincred.h>

namespace {
// The password in the Credential Manager, for the error box at start: it stays there, and the
// field stays empty.
[[noreturn]] void ThrowNotShown(const std::string& why) {
    throw PasswordStoreError("The server password in the Windows Credential Manager " + why +
                             ". The password field stays empty, and the Credential Manager keeps "
                             "the password.");
}

// `what` carries its own preposition ("saved in", "read from") to complete the sentence. The error
// comes as an argument, so it is taken before building the message can change the thread's last
// error.
[[noreturn]] void ThrowStoreError(const char* what, DWORD error) {
    throw PasswordStoreError(std::string("The server password could not be ") + what +
                                 " the Windows Credential Manager: " + SystemMessage(error) + ".",
                             error == ERROR_NO_SUCH_LOGON_SESSION
                                 ? PasswordStoreError::Cause::Missing
                                 : PasswordStoreError::Cause::Refused);
}
} // namespace

// CP_ACP is resolved to the real number here, so that the messages can name the code page, such as
// 1252 instead of 0.
CredentialPasswordStore::CredentialPasswordStore(std::wstring targetName, unsigned codePage)
    : targetName_(std::move(targetName)), codePage_(codePage == CP_ACP ? GetACP() : codePage) {}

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
    const std::wstring text = TextOfBytes(password, codePage_);
    if (text.size() > kMaxPasswordCharacters) {
        throw PasswordStoreError("The server password could not be saved in the Windows "
                                 "Credential Manager: it is longer than " +
                                 std::to_string(kMaxPasswordCharacters) + " characters.");
    }
    // Converting back must give the same bytes; otherwise Fetch would later return a different
    // password from the one saved.
    if (BytesOfText(text, codePage_) != password) {
        throw PasswordStoreError("The server password could not be saved in the Windows "
                                 "Credential Manager: its bytes are no text of this system's code "
                                 "page (" +
                                 std::to_string(codePage_) + ").");
    }
    std::string blob; // UTF-16LE
    blob.reserve(text.size() * 2);
    // Low byte first: the unit 0x0421 becomes the bytes 21 04.
    for (const wchar_t unit : text) {
        blob += static_cast<char>(unit & 0xFF);
        blob += static_cast<char>((unit >> 8) & 0xFF);
    }
    CREDENTIALW credential{};
    credential.Type = CRED_TYPE_GENERIC;
    // The structure wants a non-const pointer, though CredWriteW only reads the name.
    credential.TargetName = const_cast<wchar_t*>(targetName_.c_str());
    credential.Persist = CRED_PERSIST_LOCAL_MACHINE;
    credential.CredentialBlobSize = static_cast<DWORD>(blob.size());
    credential.CredentialBlob = reinterpret_cast<BYTE*>(blob.data());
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
    // The secret lies inside the buffer that CredFree releases, so it is copied first.
    const std::string blob(reinterpret_cast<const char*>(credential->CredentialBlob),
                           credential->CredentialBlobSize);
    CredFree(credential);
    if (blob.size() % 2 != 0) {
        ThrowNotShown("is no UTF-16 text (it has an odd number of bytes)");
    }
    std::wstring text(blob.size() / 2, L'\0');
    // Without the unsigned casts a byte from 0x80 up would be sign-extended: E9 00 would give
    // 0xFFE9 instead of 0x00E9.
    for (std::size_t i = 0; i < text.size(); ++i) {
        text[i] = static_cast<wchar_t>(static_cast<unsigned char>(blob[2 * i]) |
                                       static_cast<unsigned char>(blob[2 * i + 1]) << 8);
    }
    if (text.find_first_of(L"\r\n") != std::wstring::npos) {
        ThrowNotShown("holds a line break, which cannot be passed to the server");
    }
    // Some programs keep a password with its terminating NUL, which would end the server's line.
    if (text.find(L'\0') != std::wstring::npos) {
        ThrowNotShown("holds a NUL character, which cannot be passed to the server");
    }
    // This has to precede BytesOfText, which would put the default character in place of a missing
    // one without an error.
    if (const auto outside = FirstCharacterOutside(text, codePage_)) {
        ThrowNotShown(
            "holds the character " +
            CodePointName(std::wstring_view(text).substr(outside->position, outside->length)) +
            ", which this system's code page (" + std::to_string(codePage_) +
            ") does not have: the server would get another character in its place");
    }
    return BytesOfText(text, codePage_);
}
