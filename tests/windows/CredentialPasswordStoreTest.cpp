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

// The Credential Manager keeps secrets of up to 2,560 bytes (Wine keeps longer ones too, so the
// launcher's own limit is what is tested): the longest is stored, one byte more is refused and
// the old password stays.
TEST_F(CredentialPasswordStoreTest, PasswordsUpToTheCredentialManagersLimitAreKept) {
    ASSERT_EQ(CredentialPasswordStore::kMaxPasswordBytes, 2560U);
    for (const std::size_t size : {std::size_t{513}, std::size_t{2560}}) {
        const std::string password(size, 'x');
        store.Store(password);
        EXPECT_EQ(store.Fetch(), password) << size;
    }
    store.Store("old");
    try {
        store.Store(std::string(2561, 'x'));
        FAIL() << "a password of 2,561 bytes was taken";
    } catch (const PasswordStoreError& error) {
        EXPECT_EQ(std::string(error.what()),
                  "The server password could not be saved in the Windows Credential Manager: it "
                  "is longer than 2560 bytes.");
    }
    EXPECT_EQ(store.Fetch(), "old");
}

// A password of 513 to 2,560 bytes that another program kept is read, and stored again at the
// close without a refusal.
TEST_F(CredentialPasswordStoreTest, LongPasswordKeptByAnotherProgramIsStoredAgain) {
    std::string password(2000, 'p');
    password.back() = '!';
    CREDENTIALW credential{};
    credential.Type = CRED_TYPE_GENERIC;
    credential.TargetName = const_cast<wchar_t*>(target.c_str());
    credential.Persist = CRED_PERSIST_LOCAL_MACHINE;
    credential.CredentialBlobSize = static_cast<DWORD>(password.size());
    credential.CredentialBlob = reinterpret_cast<BYTE*>(password.data());
    ASSERT_TRUE(CredWriteW(&credential, 0)) << GetLastError();

    const std::string fetched = store.Fetch();
    EXPECT_EQ(fetched, password);
    EXPECT_NO_THROW(store.Store(fetched));
    EXPECT_EQ(Read()->blob, password);
}

} // namespace
