// The keyring's password store against the private session's own gnome-keyring, and against
// keyrings that are missing, silent, or locked behind a prompt. Runs only in a private session
// (scripts/private-session.sh, which the test command uses), never against the user's keyring.

#include "keyring/KeyringPasswordStore.h"

#include "launch/PasswordStoreError.h"
#include "tests/support/FakeSecretService.h"

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <thread>

using namespace std::chrono_literals;

namespace {
// A request that takes this long has hung; a bounded one returns within seconds.
constexpr auto kHung = 10s;

// Output of a command line, for looking at the keyring with a tool of its own.
std::string OutputOf(const std::string& command) {
    std::string output;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        std::array<char, 256> buffer{};
        while (std::fgets(buffer.data(), buffer.size(), pipe)) {
            output += buffer.data();
        }
        ::pclose(pipe);
    }
    return output;
}

template <typename Call> std::chrono::steady_clock::duration TimeOf(Call call) {
    const auto start = std::chrono::steady_clock::now();
    call();
    return std::chrono::steady_clock::now() - start;
}

class KeyringTest : public testing::Test {
protected:
    void SetUp() override {
        const char* session = std::getenv("QUORBEL_PRIVATE_SESSION");
        const char* home = std::getenv("HOME");
        if (!session || !home || std::string(home).rfind(session, 0) != 0) {
            GTEST_SKIP() << "runs only in a private session (scripts/private-session.sh)";
        }
        KeyringPasswordStore().Store("");
    }
    void TearDown() override { ::unsetenv("SECRET_SERVICE_BUS_NAME"); }

    // Points the next stores at another keyring on the session bus.
    static void UseKeyring(const char* busName) { ::setenv("SECRET_SERVICE_BUS_NAME", busName, 1); }
    static void UseRealKeyring() { ::unsetenv("SECRET_SERVICE_BUS_NAME"); }
};

TEST_F(KeyringTest, StoreReplaceFetchClear) {
    KeyringPasswordStore store;
    EXPECT_EQ(store.Fetch(), "");
    store.Store("first");
    EXPECT_EQ(store.Fetch(), "first");
    store.Store("second one");
    EXPECT_EQ(KeyringPasswordStore().Fetch(), "second one") << "kept for the next run";
    store.Store("");
    EXPECT_EQ(KeyringPasswordStore().Fetch(), "");
}

TEST_F(KeyringTest, AnyBytesComeBack) {
    const std::string password = " \"pass\tword\" Caf\xe9 \xff\xfe ";
    KeyringPasswordStore().Store(password);
    EXPECT_EQ(KeyringPasswordStore().Fetch(), password);
}

// A person finds the one entry in a keyring manager, or with secret-tool.
TEST_F(KeyringTest, EntryCarriesNamesThatPeopleRecognise) {
    KeyringPasswordStore store;
    store.Store("first");
    store.Store("visible");
    const std::string names = "service 'Quorbel Launcher' key 'server password'";
    EXPECT_EQ(OutputOf("secret-tool lookup " + names), "visible");
    const std::string found = OutputOf("secret-tool search --all " + names + " 2>&1");
    EXPECT_NE(found.find("label = Quorbel Launcher server password"), std::string::npos) << found;
    EXPECT_EQ(found.find("label =", found.find("label =") + 1), std::string::npos)
        << "one entry only: " << found;

    store.Store("");
    EXPECT_EQ(OutputOf("secret-tool search --all " + names + " 2>&1"), "");
}

// A fetch started ahead, as the program starts it while it builds its window, finds the password;
// a store in between is not hidden by what the early start found.
TEST_F(KeyringTest, PreparedFetchFindsThePassword) {
    KeyringPasswordStore store;
    store.PrepareFetch();
    store.Store("kept");
    EXPECT_EQ(store.Fetch(), "kept") << "the search from before the store is not taken";
    KeyringPasswordStore next;
    next.PrepareFetch();
    EXPECT_EQ(next.Fetch(), "kept");
}

// An entry that libsecret wrote, as earlier launchers did, is the launcher's own: it is read, and
// replaced rather than joined by a second one.
TEST_F(KeyringTest, TakesOverTheEntryThatLibsecretWrote) {
    const std::string names = "service 'Quorbel Launcher' key 'server password'";
    OutputOf("printf kept | secret-tool store --label='Quorbel Launcher server password' "
             "xdg:schema org.quorbel.Launcher.ServerPassword " +
             names);
    KeyringPasswordStore store;
    EXPECT_EQ(store.Fetch(), "kept");
    store.Store("new");
    const std::string found = OutputOf("secret-tool search --all " + names + " 2>&1");
    EXPECT_EQ(found.find("label =", found.find("label =") + 1), std::string::npos)
        << "one entry only: " << found;
    EXPECT_EQ(OutputOf("secret-tool lookup " + names), "new");
}

// A desktop whose keyring has no default collection yet gets one, as libsecret would make it.
TEST_F(KeyringTest, StoreCreatesAMissingDefaultKeyring) {
    FakeSecretService::Behaviour behaviour;
    behaviour.withoutDefaultCollection = true;
    FakeSecretService keyring("org.quorbel.test.NewKeyring", behaviour);
    UseKeyring("org.quorbel.test.NewKeyring");
    KeyringPasswordStore().Store("pw");
    EXPECT_EQ(keyring.collectionsCreated(), 1);
    EXPECT_EQ(keyring.storedSecret(), "pw");
}

// --- Keyrings that cannot be used ---------------------------------------------------------------

struct UnusableCase {
    const char* name;
    bool keyringPresent;
};

void PrintTo(const UnusableCase& c, std::ostream* out) {
    *out << c.name;
}

class UnusableKeyringTest : public KeyringTest, public testing::WithParamInterface<UnusableCase> {
protected:
    void SetUp() override {
        KeyringTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        if (GetParam().keyringPresent) {
            silent =
                std::make_unique<FakeSecretService>(kName, FakeSecretService::Behaviour::Silent());
        }
    }
    static constexpr char kName[] = "org.quorbel.test.UnusableKeyring";
    std::unique_ptr<FakeSecretService> silent;
};

TEST_P(UnusableKeyringTest, FetchIsEmptyAndStoreFailsWithoutHanging) {
    UseKeyring(kName);
    KeyringPasswordStore store;
    std::string fetched = "not asked";
    EXPECT_LT(TimeOf([&] { fetched = store.Fetch(); }), kHung);
    EXPECT_EQ(fetched, "");
    EXPECT_LT(TimeOf([&] {
                  try {
                      store.Store("pw");
                      ADD_FAILURE() << "the store succeeded";
                  } catch (const PasswordStoreError& error) {
                      EXPECT_EQ(error.message().rfind("The server password could not be saved "
                                                      "in the keyring: ",
                                                      0),
                                0u)
                          << error.message();
                  }
              }),
              kHung);
    KeyringPasswordStore neverFetched;
    EXPECT_THROW(neverFetched.Store(""), PasswordStoreError) << "removing needs the keyring too";
}

// The player never saw the kept password: storing the empty one must not remove it.
TEST_P(UnusableKeyringTest, EmptyPasswordAfterFailedFetchLeavesTheEntry) {
    KeyringPasswordStore().Store("kept");
    UseKeyring(kName);
    KeyringPasswordStore store;
    EXPECT_EQ(store.Fetch(), "");
    EXPECT_NO_THROW(store.Store(""));
    UseRealKeyring();
    EXPECT_EQ(KeyringPasswordStore().Fetch(), "kept");
}

TEST_P(UnusableKeyringTest, PreparedFetchIsEmptyWithoutHanging) {
    KeyringPasswordStore().Store("kept");
    UseKeyring(kName);
    KeyringPasswordStore store;
    store.PrepareFetch();
    std::string fetched = "not asked";
    EXPECT_LT(TimeOf([&] { fetched = store.Fetch(); }), kHung);
    EXPECT_EQ(fetched, "");
    EXPECT_NO_THROW(store.Store("")) << "a failed fetch, remembered";
    UseRealKeyring();
    EXPECT_EQ(KeyringPasswordStore().Fetch(), "kept");
}

INSTANTIATE_TEST_SUITE_P(Keyrings, UnusableKeyringTest,
                         testing::Values(UnusableCase{"NoKeyringOnTheBus", false},
                                         UnusableCase{"KeyringThatNeverAnswers", true}),
                         [](const testing::TestParamInfo<UnusableCase>& info) {
                             return info.param.name;
                         });

// --- A locked keyring and its prompt ------------------------------------------------------------

class LockedKeyringTest : public KeyringTest {
protected:
    static constexpr char kName[] = "org.quorbel.test.LockedKeyring";
    // Short patience, so that a player's slow answer outlasts it.
    static constexpr KeyringPasswordStore::Patience kPatience{300ms, 8000ms};
};

TEST_F(LockedKeyringTest, StoreWaitsForThePlayerAtThePrompt) {
    FakeSecretService keyring(kName, FakeSecretService::Behaviour::Locked(1500ms));
    UseKeyring(kName);
    KeyringPasswordStore(kPatience).Store("pw");
    EXPECT_EQ(keyring.promptsShown(), 1);
    EXPECT_EQ(keyring.storedSecret(), "pw");
}

TEST_F(LockedKeyringTest, FetchWaitsForThePlayerAtThePrompt) {
    FakeSecretService keyring(kName, FakeSecretService::Behaviour::Locked(1500ms, "kept"));
    UseKeyring(kName);
    EXPECT_EQ(KeyringPasswordStore(kPatience).Fetch(), "kept");
    EXPECT_EQ(keyring.promptsShown(), 1);
}

// Emptying the password removes the entry from a locked keyring too, once the player unlocks it;
// otherwise the old password would come back at the next start.
TEST_F(LockedKeyringTest, ClearWaitsForThePlayerAtThePrompt) {
    FakeSecretService keyring(kName, FakeSecretService::Behaviour::Locked(1500ms, "kept"));
    UseKeyring(kName);
    KeyringPasswordStore(kPatience).Store("");
    EXPECT_EQ(keyring.promptsShown(), 1);
    EXPECT_EQ(keyring.storedSecret(), std::nullopt);
}

// A fetch started ahead shows no prompt of its own: the one prompt comes with the fetch.
TEST_F(LockedKeyringTest, PreparedFetchPromptsOnceWhenFetching) {
    FakeSecretService keyring(kName, FakeSecretService::Behaviour::Locked(200ms, "kept"));
    UseKeyring(kName);
    KeyringPasswordStore store(kPatience);
    store.PrepareFetch();
    EXPECT_EQ(store.Fetch(), "kept");
    EXPECT_EQ(keyring.promptsShown(), 1);
}

// The player who dismissed the prompt at start never saw the password, so closing keeps it.
TEST_F(LockedKeyringTest, PromptDismissedAtFetchKeepsTheEntry) {
    auto behaviour = FakeSecretService::Behaviour::Locked(200ms, "kept");
    behaviour.playerDismisses = true;
    FakeSecretService keyring(kName, behaviour);
    UseKeyring(kName);
    KeyringPasswordStore store(kPatience);
    EXPECT_EQ(store.Fetch(), "");
    EXPECT_NO_THROW(store.Store(""));
    EXPECT_EQ(keyring.promptsShown(), 1) << "closing asks nothing";
    EXPECT_EQ(keyring.storedSecret(), "kept");
}

TEST_F(LockedKeyringTest, PromptLeftUnansweredIsDismissedAtTheLimit) {
    FakeSecretService keyring(kName, FakeSecretService::Behaviour::Locked(std::nullopt, "kept"));
    UseKeyring(kName);
    EXPECT_THROW(KeyringPasswordStore({300ms, 1500ms}).Store("pw"), PasswordStoreError);
    EXPECT_EQ(keyring.promptsShown(), 1);
    for (int poll = 0; poll < 100 && keyring.promptsDismissed() == 0; ++poll) {
        std::this_thread::sleep_for(20ms);
    }
    EXPECT_EQ(keyring.promptsDismissed(), 1) << "the prompt must not stay on the screen";
    EXPECT_EQ(keyring.storedSecret(), "kept");
}
} // namespace
