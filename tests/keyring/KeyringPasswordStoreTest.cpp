// The keyring's password store against the private session's own gnome-keyring, and against
// keyrings that are missing, silent, or locked behind a prompt. Runs only in a private session
// (scripts/private-session.sh, which the test command uses), never against the user's keyring.

#include "keyring/KeyringPasswordStore.h"

#include "launch/PasswordStoreError.h"
#include "tests/support/FakeSecretService.h"

#include <QTimer>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <thread>
#include <vector>

using namespace std::chrono_literals;

namespace {
// A request that takes this long has hung; a bounded one returns within seconds.
constexpr auto kRequestHung = 10s;
// Short patience, so that a keyring that never answers costs the tests little time.
constexpr KeyringPasswordStore::Patience kShortPatience{200ms, 400ms};
// The program's own patience, for keyrings that answer: an answer ends the wait at once, and a
// loaded machine may answer later than the short patience allows.
constexpr KeyringPasswordStore::Patience kOwnPatience{};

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

// The cause of the failure that `call` throws; nothing when it does not throw.
template <typename Call> std::optional<PasswordStoreError::Cause> CauseOf(Call call) {
    try {
        call();
    } catch (const PasswordStoreError& error) {
        return error.cause();
    }
    return std::nullopt;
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

// The window may take longer to build than the keyring's patience: that patience starts only
// when the fetch takes the answers over. The store's clock is moved on past its patience between
// the start and the taking over, as a slow start of the window would move it.
TEST_F(KeyringTest, PreparedFetchWaitsFromTheTakingOver) {
    KeyringPasswordStore().Store("kept");
    const KeyringPasswordStore::Patience patience; // the program's own: the keyring takes its time
    std::chrono::steady_clock::duration movedOn{};
    KeyringPasswordStore store(patience,
                               [&movedOn] { return std::chrono::steady_clock::now() + movedOn; });
    store.PrepareFetch();
    movedOn = patience.answer + 100ms;
    EXPECT_EQ(store.Fetch(), "kept");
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

// A desktop whose keyring has no default collection yet gets one, as libsecret would make it,
// whichever way the keyring says that it has none.
TEST_F(KeyringTest, StoreCreatesAMissingDefaultKeyring) {
    const struct {
        const char* keyring;
        const char* error;
    } cases[] = {
        {"gnome-keyring", "org.freedesktop.Secret.Error.NoSuchObject"},
        {"KeePassXC", "org.freedesktop.DBus.Error.UnknownObject"},
        {"without collection interface", "org.freedesktop.DBus.Error.UnknownMethod"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keyring);
        FakeSecretService::Behaviour behaviour;
        behaviour.withoutDefaultCollection = true;
        behaviour.missingCollectionError = c.error;
        FakeSecretService keyring("org.quorbel.test.NewKeyring", behaviour);
        UseKeyring("org.quorbel.test.NewKeyring");
        EXPECT_NO_THROW(KeyringPasswordStore(kOwnPatience).Store("pw"));
        EXPECT_EQ(keyring.collectionsCreated(), 1);
        EXPECT_EQ(keyring.storedSecret(), "pw");
    }
}

// The secret travels encrypted whenever the keyring offers it, and as it is otherwise.
TEST_F(KeyringTest, SecretTravelsEncryptedWhenTheKeyringCan) {
    for (const bool plainOnly : {false, true}) {
        SCOPED_TRACE(plainOnly ? "plain only" : "encrypted");
        FakeSecretService::Behaviour behaviour;
        behaviour.plainOnly = plainOnly;
        FakeSecretService keyring("org.quorbel.test.Transfer", behaviour);
        UseKeyring("org.quorbel.test.Transfer");
        const std::string password("pass\0word", 9);
        KeyringPasswordStore(kOwnPatience).Store(password);
        EXPECT_EQ(keyring.storedSecret(), password);
        EXPECT_EQ(KeyringPasswordStore(kOwnPatience).Fetch(), password);
        EXPECT_EQ(keyring.secretsEncrypted(), plainOnly ? 0 : 2) << "one stored, one fetched";
    }
}

// Every search names the entry by service and key alone, as secret-tool and libsecret's lookups
// do: gnome-keyring matches no xdg:schema in a collection locked since its start, where a search
// that names it finds nothing and the run would show an empty password.
TEST_F(KeyringTest, SearchesByServiceAndKeyAlone) {
    const FakeSecretService::Attributes names{{"service", "Quorbel Launcher"},
                                              {"key", "server password"}};
    const struct {
        const char* name;
        void (*run)(KeyringPasswordStore&);
    } cases[] = {
        {"fetch", [](KeyringPasswordStore& store) { store.Fetch(); }},
        {"fetch started ahead",
         [](KeyringPasswordStore& store) {
             store.PrepareFetch();
             store.Fetch();
         }},
        {"store, and its removal of copies",
         [](KeyringPasswordStore& store) { store.Store("new"); }},
        {"clear", [](KeyringPasswordStore& store) { store.Store(""); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeSecretService::Behaviour behaviour;
        behaviour.storedSecret = "kept";
        FakeSecretService keyring("org.quorbel.test.Search", behaviour);
        UseKeyring("org.quorbel.test.Search");
        KeyringPasswordStore store(kOwnPatience);
        c.run(store);
        const std::vector<FakeSecretService::Attributes> searches = keyring.searches();
        ASSERT_FALSE(searches.empty());
        for (const FakeSecretService::Attributes& search : searches) {
            EXPECT_EQ(search, names);
        }
    }
}

// The entry is stored with the schema as libsecret writes it.
TEST_F(KeyringTest, StoreWritesTheSchema) {
    FakeSecretService keyring("org.quorbel.test.Schema", {});
    UseKeyring("org.quorbel.test.Schema");
    KeyringPasswordStore(kOwnPatience).Store("pw");
    EXPECT_EQ(keyring.storedAttributes(), FakeSecretService::LauncherAttributes());
}

// A copy of the entry in another collection, which another program wrote, would be what a fetch
// finds: a store leaves the one entry. What a fetch could not take for the password stays.
TEST_F(KeyringTest, StoreRemovesCopiesInOtherCollections) {
    using Attributes = FakeSecretService::Attributes;
    const struct {
        const char* name;
        Attributes copy;
        bool removed;
    } cases[] = {
        {"the launcher's own", FakeSecretService::LauncherAttributes(), true},
        {"stored by secret-tool, with its schema",
         {{"service", "Quorbel Launcher"},
          {"key", "server password"},
          {"xdg:schema", "org.freedesktop.Secret.Generic"}},
         true},
        {"without a schema", {{"service", "Quorbel Launcher"}, {"key", "server password"}}, true},
        {"another key of the service",
         {{"service", "Quorbel Launcher"},
          {"key", "admin password"},
          {"xdg:schema", "org.quorbel.Launcher.ServerPassword"}},
         false},
        {"the key of another service",
         {{"service", "Quorbel Server"},
          {"key", "server password"},
          {"xdg:schema", "org.quorbel.Launcher.ServerPassword"}},
         false},
        {"the schema alone", {{"xdg:schema", "org.quorbel.Launcher.ServerPassword"}}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeSecretService::Behaviour behaviour;
        behaviour.storedSecret = "old";
        behaviour.copyElsewhere = "other";
        behaviour.copyAttributes = c.copy;
        FakeSecretService keyring("org.quorbel.test.Copies", behaviour);
        UseKeyring("org.quorbel.test.Copies");
        KeyringPasswordStore(kOwnPatience).Store("new");
        EXPECT_EQ(keyring.copyElsewhere(),
                  c.removed ? std::nullopt : std::optional<std::string>("other"));
        EXPECT_EQ(KeyringPasswordStore(kOwnPatience).Fetch(), "new");
    }
}

// A keyring's answer that holds no password for the entry is a failed read, never the empty
// password: the entry locked between the search and the read (gnome-keyring leaves it out), or a
// secret of another session.
TEST_F(KeyringTest, SecretThatCannotBeReadFailsTheFetch) {
    const struct {
        const char* name;
        bool lockedBetweenSearchAndRead;
        bool secretForOtherSession;
    } cases[] = {
        {"locked between search and read", true, false},
        {"secret of another session", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeSecretService::Behaviour behaviour;
        behaviour.storedSecret = "kept";
        behaviour.lockedBetweenSearchAndRead = c.lockedBetweenSearchAndRead;
        behaviour.secretForOtherSession = c.secretForOtherSession;
        FakeSecretService keyring("org.quorbel.test.Unreadable", behaviour);
        UseKeyring("org.quorbel.test.Unreadable");
        EXPECT_THROW(KeyringPasswordStore(kOwnPatience).Fetch(), PasswordStoreError);
        EXPECT_EQ(keyring.storedSecret(), "kept");
    }
}

// A keyring whose public value is outside the group gives no key: no secret is read or sent, and
// the kept one stays.
TEST_F(KeyringTest, KeyThatCannotBeAgreedFailsFetchAndStore) {
    FakeSecretService::Behaviour behaviour;
    behaviour.storedSecret = "kept";
    behaviour.publicValueOutsideGroup = true;
    FakeSecretService keyring("org.quorbel.test.NoKey", behaviour);
    UseKeyring("org.quorbel.test.NoKey");
    KeyringPasswordStore prepared(kOwnPatience);
    prepared.PrepareFetch();
    EXPECT_THROW(prepared.Fetch(), PasswordStoreError);
    EXPECT_THROW(KeyringPasswordStore(kOwnPatience).Fetch(), PasswordStoreError);
    EXPECT_THROW(KeyringPasswordStore(kOwnPatience).Store("new"), PasswordStoreError);
    EXPECT_EQ(keyring.storedSecret(), "kept");
}

// --- Keyrings that cannot be used ---------------------------------------------------------------

struct UnusableCase {
    const char* name;
    bool keyringPresent;
    PasswordStoreError::Cause cause; // of the failures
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

TEST_P(UnusableKeyringTest, FetchAndStoreFailWithoutHanging) {
    UseKeyring(kName);
    KeyringPasswordStore store(kShortPatience);
    EXPECT_LT(TimeOf([&] { EXPECT_EQ(CauseOf([&] { store.Fetch(); }), GetParam().cause); }),
              kRequestHung);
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
                      EXPECT_EQ(error.cause(), GetParam().cause);
                  }
              }),
              kRequestHung);
    EXPECT_THROW(store.Store(""), PasswordStoreError) << "removing needs the keyring too";
}

// A fetch started ahead that gives up is a failed fetch, never an empty password.
TEST_P(UnusableKeyringTest, PreparedFetchFailsWithoutHanging) {
    KeyringPasswordStore().Store("kept");
    UseKeyring(kName);
    KeyringPasswordStore store(kShortPatience);
    store.PrepareFetch();
    EXPECT_LT(TimeOf([&] { EXPECT_THROW(store.Fetch(), PasswordStoreError); }), kRequestHung);
    UseRealKeyring();
    EXPECT_EQ(KeyringPasswordStore().Fetch(), "kept");
}

INSTANTIATE_TEST_SUITE_P(
    Keyrings, UnusableKeyringTest,
    testing::Values(UnusableCase{"NoKeyringOnTheBus", false, PasswordStoreError::Cause::Missing},
                    UnusableCase{"KeyringThatNeverAnswers", true,
                                 PasswordStoreError::Cause::Refused}),
    [](const testing::TestParamInfo<UnusableCase>& info) { return info.param.name; });

// --- A locked keyring and its prompt ------------------------------------------------------------

class LockedKeyringTest : public KeyringTest {
protected:
    static constexpr char kName[] = "org.quorbel.test.LockedKeyring";
    // Short patience for answers, so that the player's answer (kPlayer) outlasts it; a prompt
    // waits long enough for the player.
    static constexpr KeyringPasswordStore::Patience kPatience{200ms, 8000ms};
    static constexpr auto kPlayer = 400ms;
};

TEST_F(LockedKeyringTest, StoreWaitsForThePlayerAtThePrompt) {
    FakeSecretService keyring(kName, FakeSecretService::Behaviour::Locked(kPlayer));
    UseKeyring(kName);
    KeyringPasswordStore(kPatience).Store("pw");
    EXPECT_EQ(keyring.promptsShown(), 1);
    EXPECT_EQ(keyring.storedSecret(), "pw");
}

TEST_F(LockedKeyringTest, FetchWaitsForThePlayerAtThePrompt) {
    FakeSecretService keyring(kName, FakeSecretService::Behaviour::Locked(kPlayer, "kept"));
    UseKeyring(kName);
    EXPECT_EQ(KeyringPasswordStore(kPatience).Fetch(), "kept");
    EXPECT_EQ(keyring.promptsShown(), 1);
}

// Emptying the password removes the entry from a locked keyring too, once the player unlocks it;
// otherwise the old password would come back at the next start.
TEST_F(LockedKeyringTest, ClearWaitsForThePlayerAtThePrompt) {
    FakeSecretService keyring(kName, FakeSecretService::Behaviour::Locked(kPlayer, "kept"));
    UseKeyring(kName);
    KeyringPasswordStore(kPatience).Store("");
    EXPECT_EQ(keyring.promptsShown(), 1);
    EXPECT_EQ(keyring.storedSecret(), std::nullopt);
}

// A fetch started ahead shows no prompt of its own: the one prompt comes with the fetch.
TEST_F(LockedKeyringTest, PreparedFetchPromptsOnceWhenFetching) {
    FakeSecretService keyring(kName, FakeSecretService::Behaviour::Locked(kPlayer, "kept"));
    UseKeyring(kName);
    KeyringPasswordStore store(kPatience);
    store.PrepareFetch();
    EXPECT_EQ(store.Fetch(), "kept");
    EXPECT_EQ(keyring.promptsShown(), 1);
}

// The player who dismissed the prompt never saw the password: the fetch failed, and says why.
// gnome-keyring without a prompter to show reports a dismissal too.
TEST_F(LockedKeyringTest, PromptDismissedFailsTheFetch) {
    auto behaviour = FakeSecretService::Behaviour::Locked(kPlayer, "kept");
    behaviour.playerDismisses = true;
    FakeSecretService keyring(kName, behaviour);
    UseKeyring(kName);
    try {
        KeyringPasswordStore(kPatience).Fetch();
        ADD_FAILURE() << "the fetch succeeded";
    } catch (const PasswordStoreError& error) {
        EXPECT_EQ(error.message(), "The server password could not be read from the keyring: the "
                                   "keyring is locked, and its prompt to unlock it was dismissed "
                                   "or could not be shown.");
        EXPECT_EQ(error.cause(), PasswordStoreError::Cause::Refused);
    }
    EXPECT_EQ(keyring.promptsShown(), 1);
    EXPECT_EQ(keyring.storedSecret(), "kept");
}

// A keyring that leaves the bus while its prompt shows has dismissed it, at once rather than at
// the end of the prompt's patience.
TEST_F(LockedKeyringTest, KeyringLeavingDuringItsPromptDismissesIt) {
    auto behaviour = FakeSecretService::Behaviour::Locked(std::nullopt, "kept");
    behaviour.leavesDuringPrompt = true;
    FakeSecretService keyring(kName, behaviour);
    UseKeyring(kName);
    KeyringPasswordStore store({kPatience.answer, 60s});
    EXPECT_LT(TimeOf([&] { EXPECT_THROW(store.Fetch(), PasswordStoreError); }), kRequestHung);
    EXPECT_EQ(keyring.promptsShown(), 1);
}

// While the prompt waits for the player, the program's own events go on: its window repaints.
TEST_F(LockedKeyringTest, EventsRunWhileThePromptShows) {
    FakeSecretService keyring(kName, FakeSecretService::Behaviour::Locked(kPlayer, "kept"));
    UseKeyring(kName);
    bool ranDuringPrompt = false;
    QTimer painter;
    QObject::connect(&painter, &QTimer::timeout,
                     [&] { ranDuringPrompt = ranDuringPrompt || keyring.promptsShown() == 1; });
    painter.start(10ms);
    EXPECT_EQ(KeyringPasswordStore(kPatience).Fetch(), "kept");
    EXPECT_TRUE(ranDuringPrompt);
}

TEST_F(LockedKeyringTest, PromptLeftUnansweredIsDismissedAtTheLimit) {
    FakeSecretService keyring(kName, FakeSecretService::Behaviour::Locked(std::nullopt, "kept"));
    UseKeyring(kName);
    EXPECT_THROW(KeyringPasswordStore({200ms, 500ms}).Store("pw"), PasswordStoreError);
    EXPECT_EQ(keyring.promptsShown(), 1);
    for (int poll = 0; poll < 100 && keyring.promptsDismissed() == 0; ++poll) {
        std::this_thread::sleep_for(20ms);
    }
    EXPECT_EQ(keyring.promptsDismissed(), 1) << "the prompt must not stay on the screen";
    EXPECT_EQ(keyring.storedSecret(), "kept");
}
} // namespace
