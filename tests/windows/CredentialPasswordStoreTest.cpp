// The server password in the Windows Credential Manager, under a target name of the test's own.

#include "launch/windows/CredentialPasswordStore.h"

#include "launch/PasswordStoreError.h"
#include "launch/windows/WindowsApi.h"

#include <gtest/gtest.h>
#include <optional>
#include <random>

#include <wincred.h>

namespace {
class CredentialPasswordStoreTest : public testing::Test {
protected:
    void TearDown() override { CredDeleteW(target.c_str(), CRED_TYPE_GENERIC, 0); }

    // The credential as the Credential Manager holds it; nullopt when there is none.
    struct Stored {
        DWORD type;
        DWORD persist;
        std::string blob;
    };
    std::optional<Stored> Read() const {
        PCREDENTIALW credential = nullptr;
        if (!CredReadW(target.c_str(), CRED_TYPE_GENERIC, 0, &credential)) {
            EXPECT_EQ(GetLastError(), DWORD{ERROR_NOT_FOUND});
            return std::nullopt;
        }
        Stored stored{credential->Type, credential->Persist,
                      std::string(reinterpret_cast<const char*>(credential->CredentialBlob),
                                  credential->CredentialBlobSize)};
        CredFree(credential);
        return stored;
    }

    const std::wstring target = L"Quorbel Launcher test/" + std::to_wstring(std::random_device()());
    CredentialPasswordStore store{target};
};

TEST_F(CredentialPasswordStoreTest, TheLaunchersTargetName) {
    EXPECT_EQ(std::wstring(CredentialPasswordStore::kTargetName),
              L"Quorbel Launcher/server password");
}

TEST_F(CredentialPasswordStoreTest, StoreReplaceFetchAndDelete) {
    EXPECT_EQ(store.Fetch(), "");

    store.Store("first");
    EXPECT_EQ(store.Fetch(), "first");
    // Every byte as typed: ANSI letters of the upper half, quotes, blanks at either end.
    const std::string second = " p\xE4ss \"w\xF6rd\" \x80 ";
    store.Store(second);
    EXPECT_EQ(store.Fetch(), second);
    const auto stored = Read();
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->type, DWORD{CRED_TYPE_GENERIC});
    EXPECT_EQ(stored->persist, DWORD{CRED_PERSIST_LOCAL_MACHINE});
    EXPECT_EQ(stored->blob, second);
    // Another store object, as in the launcher's next run, finds it.
    EXPECT_EQ(CredentialPasswordStore(target).Fetch(), second);

    store.Store("");
    EXPECT_FALSE(Read());
    EXPECT_EQ(store.Fetch(), "");
    store.Store(""); // nothing to delete is no failure
    EXPECT_FALSE(Read());
}

TEST_F(CredentialPasswordStoreTest, TooLongPasswordIsRefusedAndTheOldOneKept) {
    store.Store("old");
    EXPECT_THROW(store.Store(std::string(CRED_MAX_CREDENTIAL_BLOB_SIZE + 1, 'x')),
                 PasswordStoreError);
    EXPECT_EQ(store.Fetch(), "old");
    store.Store(std::string(CRED_MAX_CREDENTIAL_BLOB_SIZE, 'x'));
    EXPECT_EQ(store.Fetch(), std::string(CRED_MAX_CREDENTIAL_BLOB_SIZE, 'x'));
}

} // namespace
