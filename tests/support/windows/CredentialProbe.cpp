// Reads and writes the launcher's credential in the Credential Manager as another program does
// (Windows' credential dialog, cmdkey, or a program of the player's), for tests under Wine:
//
//   quorbel-credential write HEX   the generic credential "Quorbel Launcher/server password" with
//                                  the secret of these bytes, persisted on this computer
//   quorbel-credential read        prints its secret's bytes in hex, or "none" when there is none
//
// Exits with 0, or 1 when the Credential Manager refuses (the error number on the output).

#include <windows.h>

#include <wincred.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {
const wchar_t kTarget[] = L"Quorbel Launcher/server password";

int Write(const char* hex) {
    std::string blob;
    for (std::size_t i = 0; hex[i] != '\0' && hex[i + 1] != '\0'; i += 2) {
        blob += static_cast<char>(std::stoi(std::string(hex + i, 2), nullptr, 16));
    }
    CREDENTIALW credential{};
    credential.Type = CRED_TYPE_GENERIC;
    credential.TargetName = const_cast<wchar_t*>(kTarget);
    credential.Persist = CRED_PERSIST_LOCAL_MACHINE;
    credential.CredentialBlobSize = static_cast<DWORD>(blob.size());
    credential.CredentialBlob = reinterpret_cast<BYTE*>(blob.data());
    if (!CredWriteW(&credential, 0)) {
        std::printf("error %lu\n", GetLastError());
        return 1;
    }
    return 0;
}

int Read() {
    PCREDENTIALW credential = nullptr;
    if (!CredReadW(kTarget, CRED_TYPE_GENERIC, 0, &credential)) {
        const DWORD error = GetLastError();
        if (error == ERROR_NOT_FOUND) {
            std::printf("none\n");
            return 0;
        }
        std::printf("error %lu\n", error);
        return 1;
    }
    for (DWORD i = 0; i < credential->CredentialBlobSize; ++i) {
        std::printf("%02x", credential->CredentialBlob[i]);
    }
    std::printf("\n");
    CredFree(credential);
    return 0;
}
} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "write") == 0) {
        return Write(argv[2]);
    }
    if (argc == 2 && std::strcmp(argv[1], "read") == 0) {
        return Read();
    }
    std::fprintf(stderr, "usage: quorbel-credential write HEX | read\n");
    return 2;
}
