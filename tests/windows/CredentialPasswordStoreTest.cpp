// The server password in the Windows Credential Manager, under a target name of the test's own.

#include "launch/windows/CredentialPasswordStore.h"

#include "launch/PasswordStoreError.h"
#include "launch/windows/WindowsApi.h"
#include "tests/support/Utf16Le.h"

#include <gtest/gtest.h>
#include <optional>
#include <random>

#include <wincred.h>

namespace {
// Writes the credential's secret as another program does.
void WriteBlob(const std::wstring& target, std::string blob) {
    CREDENTIALW credential{};
    credential.Type = CRED_TYPE_GENERIC;
    credential.TargetName = const_cast<wchar_t*>(target.c_str());
    credential.Persist = CRED_PERSIST_LOCAL_MACHINE;
    credential.CredentialBlobSize = static_cast<DWORD>(blob.size());
    credential.CredentialBlob = reinterpret_cast<BYTE*>(blob.data());
    ASSERT_TRUE(CredWriteW(&credential, 0)) << GetLastError();
}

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
    CredentialPasswordStore store{target, 1252};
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
    EXPECT_EQ(stored->blob, Utf16Le(L" p\u00e4ss \"w\u00f6rd\" \u20ac "));
    // Another store object, as in the launcher's next run, finds it.
    EXPECT_EQ(CredentialPasswordStore(target, 1252).Fetch(), second);

    store.Store("");
    EXPECT_FALSE(Read());
    EXPECT_EQ(store.Fetch(), "");
    store.Store(""); // nothing to delete is no failure
    EXPECT_FALSE(Read());
}

struct EncodingCase {
    const char* name;
    unsigned codePage;
    std::string password; // the code page's bytes, as the window gives them
    std::wstring text;    // the credential's password
};

void PrintTo(const EncodingCase& c, std::ostream* out) {
    *out << c.name;
}

class CredentialEncodingTest : public CredentialPasswordStoreTest,
                               public testing::WithParamInterface<EncodingCase> {};

// The password is kept as its text in UTF-16LE, whatever the code page: what the launcher stores
// is what Windows' own tools show, and what they store is read as the text they hold.
TEST_P(CredentialEncodingTest, PasswordIsKeptAsItsTextInUtf16) {
    const EncodingCase& c = GetParam();
    CredentialPasswordStore codePageStore(target, c.codePage);
    codePageStore.Store(c.password);
    ASSERT_TRUE(Read());
    EXPECT_EQ(Read()->blob, Utf16Le(c.text));
    CredDeleteW(target.c_str(), CRED_TYPE_GENERIC, 0);

    WriteBlob(target, Utf16Le(c.text));
    EXPECT_EQ(codePageStore.Fetch(), c.password);
}

// ソ 83 5C, 表 95 5C, 能 94 5C, 十 8F 5C on 932; 嘰 87 5C on 936.
INSTANTIATE_TEST_SUITE_P(
    CodePages, CredentialEncodingTest,
    testing::Values(EncodingCase{"SecretAsCmdkeyKeepsIt", 1252, "secret", L"secret"},
                    EncodingCase{"WesternOn1252", 1252, "caf\xe9 \x80 \"q\" ",
                                 L"caf\u00e9 \u20ac \"q\" "},
                    EncodingCase{"JapaneseOn932", 932, "\x83\x5c\x95\x5c\x94\x5c\x8f\x5c \xb1",
                                 L"\u30bd\u8868\u80fd\u5341 \uff71"},
                    EncodingCase{"ChineseOn936", 936, "\x87\x5c", L"\u5630"},
                    EncodingCase{"CyrillicOn1251", 1251, "\xcf\xe0\xf0\xee\xeb\xfc",
                                 L"\u041f\u0430\u0440\u043e\u043b\u044c"}),
    [](const testing::TestParamInfo<EncodingCase>& info) { return info.param.name; });

struct UnshownCase {
    const char* name;
    unsigned codePage;
    std::string blob;
    std::string why; // what the error box says of the password
};

void PrintTo(const UnshownCase& c, std::ostream* out) {
    *out << c.name;
}

class UnshownPasswordTest : public CredentialPasswordStoreTest,
                            public testing::WithParamInterface<UnshownCase> {};

// A password that the single-line field cannot show as itself is not read: the error box at start
// says why, the field stays empty, and the credential stays as it is.
TEST_P(UnshownPasswordTest, IsRefusedAndLeftInTheCredentialManager) {
    const UnshownCase& c = GetParam();
    WriteBlob(target, c.blob);
    try {
        CredentialPasswordStore(target, c.codePage).Fetch();
        FAIL() << "the password was read";
    } catch (const PasswordStoreError& error) {
        EXPECT_EQ(error.message(), "The server password in the Windows Credential Manager " +
                                       c.why +
                                       ". The password field stays empty, and the Credential "
                                       "Manager keeps the password.");
        EXPECT_EQ(error.cause(), PasswordStoreError::Cause::Refused);
    }
    ASSERT_TRUE(Read());
    EXPECT_EQ(Read()->blob, c.blob);
}

INSTANTIATE_TEST_SUITE_P(
    Credentials, UnshownPasswordTest,
    testing::Values(
        UnshownCase{"CrLfAsCredWriteWKeepsIt", 1252, Utf16Le(L"first\r\nsecond"),
                    "holds a line break, which cannot be passed to the server"},
        UnshownCase{"LoneLineFeed", 1252, Utf16Le(L"a\nb"),
                    "holds a line break, which cannot be passed to the server"},
        UnshownCase{"CyrillicOn1252", 1252, Utf16Le(L"pass \u043f\u0430\u0440\u043e\u043b\u044c"),
                    "holds the character U+043F, which this system's code page (1252) does not "
                    "have: the server would get another character in its place"},
        UnshownCase{"EmojiOn932", 932, Utf16Le(L"\u30bd\U0001F600"),
                    "holds the character U+1F600, which this system's code page (932) does not "
                    "have: the server would get another character in its place"},
        UnshownCase{"TerminatingNul", 1252, Utf16Le(std::wstring(L"secret\0", 7)),
                    "holds a NUL character, which cannot be passed to the server"},
        UnshownCase{"OddNumberOfBytes", 1252, "secret!",
                    "is no UTF-16 text (it has an odd number of bytes)"}),
    [](const testing::TestParamInfo<UnshownCase>& info) { return info.param.name; });

// The Credential Manager keeps secrets of up to 2,560 bytes (Wine keeps longer ones too, so the
// launcher's own limit is what is tested): 1,280 characters in UTF-16, whatever their bytes in the
// code page. The longest is stored, one character more is refused and the old password stays.
TEST_F(CredentialPasswordStoreTest, PasswordsUpToTheCredentialManagersLimitAreKept) {
    ASSERT_EQ(CredentialPasswordStore::kMaxPasswordBytes, 2560U);
    ASSERT_EQ(CredentialPasswordStore::kMaxPasswordCharacters, 1280U);
    for (const std::size_t size : {std::size_t{513}, std::size_t{1280}}) {
        const std::string password(size, 'x');
        store.Store(password);
        EXPECT_EQ(store.Fetch(), password) << size;
        EXPECT_EQ(Read()->blob.size(), 2 * size);
    }
    // 1,280 characters of two bytes each on 932.
    std::string kanji;
    for (int i = 0; i < 1280; ++i) {
        kanji += "\x95\x5c";
    }
    CredentialPasswordStore japanese(target, 932);
    japanese.Store(kanji);
    EXPECT_EQ(japanese.Fetch(), kanji);

    store.Store("old");
    try {
        store.Store(std::string(1281, 'x'));
        FAIL() << "a password of 1,281 characters was taken";
    } catch (const PasswordStoreError& error) {
        EXPECT_EQ(std::string(error.what()),
                  "The server password could not be saved in the Windows Credential Manager: it "
                  "is longer than 1280 characters.");
    }
    EXPECT_EQ(store.Fetch(), "old");
}

// Bytes that are no text of the code page (a lead byte of 932 without its second byte, from a
// launcher.ini written by hand) would be kept as another text: the store refuses them and keeps
// the old password.
TEST_F(CredentialPasswordStoreTest, BytesThatAreNoTextOfTheCodePageAreNotStored) {
    CredentialPasswordStore japanese(target, 932);
    japanese.Store("old");
    try {
        japanese.Store("pass\xe9");
        FAIL() << "the bytes were stored";
    } catch (const PasswordStoreError& error) {
        EXPECT_EQ(std::string(error.what()),
                  "The server password could not be saved in the Windows Credential Manager: its "
                  "bytes are no text of this system's code page (932).");
    }
    EXPECT_EQ(japanese.Fetch(), "old");
}

// A password of 257 to 1,280 characters that another program kept is read, and stored again at the
// close without a refusal, as it was.
TEST_F(CredentialPasswordStoreTest, LongPasswordKeptByAnotherProgramIsStoredAgain) {
    std::wstring password(1000, L'p');
    password.back() = L'!';
    WriteBlob(target, Utf16Le(password));

    const std::string fetched = store.Fetch();
    EXPECT_EQ(fetched, std::string(999, 'p') + "!");
    EXPECT_NO_THROW(store.Store(fetched));
    EXPECT_EQ(Read()->blob, Utf16Le(password));
}

} // namespace
