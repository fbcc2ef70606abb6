// The rules of a whole run, from FormCreate's load to the close's save: what happens to the kept
// password and to a password written by hand in launcher.ini, and that nothing runs once the
// close has succeeded.

#include "launch/FormRules.h"

#include "launch/EInOutError.h"
#include "launch/PasswordStoreError.h"
#include "launch/SettingsFile.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/Files.h"
#include "tests/support/MakeSettings.h"
#include "tests/support/MemoryPasswordStore.h"
#include "tests/support/StandInGame.h"
#include "tests/support/TemporaryDirectory.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace fs = std::filesystem;

bool operator==(const FormOutcome& a, const FormOutcome& b) {
    return a.next == b.next && a.message == b.message;
}

void PrintTo(const FormOutcome& outcome, std::ostream* out) {
    const char* next[] = {"stay", "end", "end after the message"};
    *out << next[static_cast<int>(outcome.next)] << " \"" << outcome.message << '"';
}

namespace {
using Cause = PasswordStoreError::Cause;

const std::string kHead = "2\r\n1\r\n2\r\n4\r\nMy Quorbel Server\r\n";
const char kKept[] = "kept";
const char kStays[] =
    "The keyring refused the password. The password written on the sixth line of launcher.ini "
    "stays there";

enum class Fetch { Gives, Refused, Missing };
enum class Start { Readable, Locked };

struct RunCase {
    const char* name;
    std::optional<std::string> file; // launcher.ini at start; none when empty
    Fetch fetch;
    Start start;
    std::optional<std::string> typed; // the password field at the close; as loaded when empty
    std::optional<Cause> storeRefused;
    // What the run gives:
    const char* createError;  // "" none, "106", "32" or "password"
    std::string shown;        // the password field after FormCreate
    std::string keptAfter;    // what the store keeps after the close
    std::string sixthLine;    // the sixth line of launcher.ini after the close
    const char* closeMessage; // the failure that the close reports
};

void PrintTo(const RunCase& c, std::ostream* out) {
    *out << c.name;
}

class PasswordRunTest : public testing::TestWithParam<RunCase> {
protected:
    void SetUp() override { folder.WorkingIn(); }

    TemporaryDirectory folder;
    MemoryPasswordStore passwords{kKept};
};

std::string CreateError(FormRules& rules, LaunchSettings& settings) {
    try {
        rules.Create(settings);
    } catch (const EInOutError& error) {
        return std::to_string(error.errorCode());
    } catch (const PasswordStoreError& error) {
        EXPECT_EQ(error.message(), "The keyring did not give the password");
        return "password";
    }
    return "";
}

TEST_P(PasswordRunTest, KeepsWhatThePlayerWasNotShown) {
    const RunCase& c = GetParam();
    if (c.file) {
        WriteBytes("launcher.ini", *c.file);
    }
    if (c.fetch != Fetch::Gives) {
        passwords.RefuseFetches(c.fetch == Fetch::Missing ? Cause::Missing : Cause::Refused);
    }
    FormRules rules(passwords);
    LaunchSettings settings;
    {
        std::unique_ptr<LockHolder> other;
        if (c.start == Start::Locked) {
            other = std::make_unique<LockHolder>("launcher.ini", LockHolder::Kind::Flock, true);
        }
        EXPECT_EQ(CreateError(rules, settings), c.createError);
    }
    EXPECT_EQ(settings.serverPassword, c.shown);

    if (c.typed) {
        settings.serverPassword = *c.typed;
    }
    if (c.storeRefused) {
        passwords.RefuseStores(*c.storeRefused);
    }
    EXPECT_EQ(rules.Close(settings), FormOutcome::EndAfter(c.closeMessage));
    EXPECT_TRUE(rules.Ended());
    EXPECT_EQ(passwords.kept(), c.keptAfter);
    const std::string written = ReadBytes("launcher.ini");
    ASSERT_EQ(written.compare(0, kHead.size(), kHead), 0) << written;
    EXPECT_EQ(written.substr(kHead.size()), c.sixthLine + "\r\n");
    EXPECT_EQ(EntryNames(folder.path()), std::set<std::string>{"launcher.ini"});
}

const std::string kBadNumber = "2\r\nword\r\n2\r\n4\r\nMy Quorbel Server\r\nby hand\r\n";
const std::string kByHand = kHead + "by hand\r\n";
// The load stops at the third line; the sixth, written by hand, is never read.
const std::string kBadThirdLine = "2\r\n1\r\nabc\r\n8\r\nHand Server\r\nhandpw\r\n";

INSTANTIATE_TEST_SUITE_P(
    Runs, PasswordRunTest,
    testing::Values(
        // The kept password is the user's: shown in any folder, and removed only when seen.
        RunCase{"NoFileShowsTheKeptPassword", std::nullopt, Fetch::Gives, Start::Readable,
                std::nullopt, std::nullopt, "", kKept, kKept, "", ""},
        RunCase{"NoFileEmptiedFieldRemovesWhatWasShown", std::nullopt, Fetch::Gives,
                Start::Readable, "", std::nullopt, "", kKept, "", "", ""},
        RunCase{"DefaultFileEmptiedFieldRemovesWhatWasShown", kDefaultSettingsFile, Fetch::Gives,
                Start::Readable, "", std::nullopt, "", kKept, "", "", ""},
        // A run that never read the kept password leaves it alone.
        RunCase{"NoFileFetchRefused", std::nullopt, Fetch::Refused, Start::Readable, std::nullopt,
                std::nullopt, "password", "", kKept, "", ""},
        RunCase{"FetchRefused", kDefaultSettingsFile, Fetch::Refused, Start::Readable, std::nullopt,
                std::nullopt, "password", "", kKept, "", ""},
        RunCase{"StorageMissingSaysNothing", kDefaultSettingsFile, Fetch::Missing, Start::Readable,
                std::nullopt, Cause::Missing, "", "", kKept, "", ""},
        RunCase{"BadNumberStopsBeforeTheFetch", kBadNumber, Fetch::Gives, Start::Readable,
                std::nullopt, std::nullopt, "106", "", kKept, "by hand", ""},
        RunCase{"LockedAtStart", kDefaultSettingsFile, Fetch::Gives, Start::Locked, std::nullopt,
                std::nullopt, "32", "", kKept, "", ""},
        // A typed password is always stored.
        RunCase{"FetchRefusedTypedIsStored", kDefaultSettingsFile, Fetch::Refused, Start::Readable,
                "typed", std::nullopt, "password", "", "typed", "", ""},
        RunCase{"BadNumberTypedIsStored", kBadNumber, Fetch::Gives, Start::Readable, "typed",
                std::nullopt, "106", "", "typed", "by hand", ""},
        RunCase{"TypedRefusedNeverGoesToTheFile", kDefaultSettingsFile, Fetch::Gives,
                Start::Readable, "typed", Cause::Refused, "", kKept, kKept, "",
                "The keyring refused the password"},
        // A password written by hand moves to the store, and stays in the file until it has.
        RunCase{"ByHandMovesToTheStore", kByHand, Fetch::Gives, Start::Readable, std::nullopt,
                std::nullopt, "", "by hand", "by hand", "", ""},
        RunCase{"ByHandRefusedStaysInTheFile", kByHand, Fetch::Gives, Start::Readable, std::nullopt,
                Cause::Refused, "", "by hand", kKept, "by hand", kStays},
        RunCase{"ByHandWithoutStorageStaysInTheFile", kByHand, Fetch::Missing, Start::Readable,
                std::nullopt, Cause::Missing, "", "by hand", kKept, "by hand", kStays},
        RunCase{"ByHandReplacedByTypedRefusedStaysInTheFile", kByHand, Fetch::Gives,
                Start::Readable, "typed", Cause::Refused, "", "by hand", kKept, "by hand", kStays},
        RunCase{"ByHandEmptiedGoesButTheUnseenKeptStays", kByHand, Fetch::Gives, Start::Readable,
                "", std::nullopt, "", "by hand", kKept, "", ""},
        // A sixth line that the run never read stays in the file as it is, and is never stored:
        // the player was not shown it.
        RunCase{"UnseenBehindABadNumberStays", kBadThirdLine, Fetch::Gives, Start::Readable,
                std::nullopt, std::nullopt, "106", "", kKept, "handpw", ""},
        RunCase{"UnseenBehindABadNumberStaysWhenEmptied", kBadThirdLine, Fetch::Gives,
                Start::Readable, "", std::nullopt, "106", "", kKept, "handpw", ""},
        RunCase{"UnseenBehindABadNumberStaysBesideTheTyped", kBadThirdLine, Fetch::Gives,
                Start::Readable, "typed", std::nullopt, "106", "", "typed", "handpw", ""},
        RunCase{"UnseenBehindABadNumberStaysWhenTheStoreRefuses", kBadThirdLine, Fetch::Gives,
                Start::Readable, "typed", Cause::Refused, "106", "", kKept, "handpw",
                "The keyring refused the password"},
        RunCase{"UnseenInAFileLockedAtStartStays", kByHand, Fetch::Gives, Start::Locked,
                std::nullopt, std::nullopt, "32", "", kKept, "by hand", ""},
        RunCase{"UnseenInAFileLockedAtStartStaysBesideTheTyped", kByHand, Fetch::Gives,
                Start::Locked, "typed", std::nullopt, "32", "", "typed", "by hand", ""}),
    [](const testing::TestParamInfo<RunCase>& info) { return info.param.name; });

// The hand-written password stays in the file through every refused close, and goes once a
// store takes it.
TEST(PasswordRun, ByHandStaysUntilAStoreSucceeds) {
    TemporaryDirectory folder;
    folder.WorkingIn();
    WriteBytes("launcher.ini", kByHand);
    MemoryPasswordStore passwords(kKept);
    SettingsRun run;
    LaunchSettings settings;
    LoadSettings(settings, passwords, run);
    passwords.RefuseStores();
    for (int close = 0; close < 2; ++close) {
        EXPECT_THROW(SaveSettings(settings, passwords, run), PasswordStoreError);
        EXPECT_EQ(ReadBytes("launcher.ini"), kByHand);
    }
    MemoryPasswordStore working(kKept);
    SaveSettings(settings, working, run);
    EXPECT_EQ(ReadBytes("launcher.ini"), kDefaultSettingsFile);
    EXPECT_EQ(working.kept(), "by hand");
}

// A password is stored only when it differs from what the run read from the store: a launcher
// that closes untouched leaves alone the password that another one, in another folder, stored
// meanwhile.
TEST(PasswordRun, UntouchedCloseKeepsAnotherLaunchersChange) {
    TemporaryDirectory folder;
    folder.WorkingIn();
    const fs::path first = folder / "first";
    const fs::path second = folder / "second";
    fs::create_directory(first);
    fs::create_directory(second);
    MemoryPasswordStore passwords(kKept);
    FormRules changing(passwords);
    FormRules untouched(passwords);
    LaunchSettings changed;
    LaunchSettings left;
    fs::current_path(first);
    changing.Create(changed);
    fs::current_path(second);
    untouched.Create(left);
    EXPECT_EQ(left.serverPassword, kKept);

    fs::current_path(first);
    changed.serverPassword = "new";
    EXPECT_EQ(changing.Close(changed), FormOutcome::End());
    fs::current_path(second);
    EXPECT_EQ(untouched.Close(left), FormOutcome::End());
    EXPECT_EQ(passwords.kept(), "new");
    EXPECT_EQ(passwords.stores(), 1);
    fs::current_path(folder.path());
}

// What a run stores, close after close: a changed password once, an untouched one never, an
// emptied one as the removal of what the run knows is kept.
TEST(PasswordRun, StoresOnlyWhatDiffersFromTheKept) {
    TemporaryDirectory folder;
    folder.WorkingIn();
    MemoryPasswordStore passwords(kKept);
    SettingsRun run;
    LaunchSettings settings;
    LoadSettings(settings, passwords, run);
    const auto storesAfterSave = [&](const std::string& password) {
        settings.serverPassword = password;
        const int before = passwords.stores();
        SaveSettings(settings, passwords, run);
        EXPECT_EQ(passwords.kept(), password);
        return passwords.stores() - before;
    };
    EXPECT_EQ(storesAfterSave(kKept), 0);
    EXPECT_EQ(storesAfterSave("changed"), 1);
    EXPECT_EQ(storesAfterSave("changed"), 0);
    EXPECT_EQ(storesAfterSave(""), 1);
    EXPECT_EQ(storesAfterSave(""), 0);
    EXPECT_EQ(storesAfterSave("again"), 1);

    // A run whose store keeps nothing stores nothing for an empty field.
    MemoryPasswordStore empty;
    LoadSettings(settings, empty, run);
    SaveSettings(settings, empty, run);
    EXPECT_EQ(empty.stores(), 0);
}

// A hand-written sixth line counts as new even when the store keeps the same text: it is stored,
// and leaves the file.
TEST(PasswordRun, ByHandEqualToTheKeptIsStoredAndLeavesTheFile) {
    TemporaryDirectory folder;
    folder.WorkingIn();
    WriteBytes("launcher.ini", kHead + kKept + "\r\n");
    MemoryPasswordStore passwords(kKept);
    SettingsRun run;
    LaunchSettings settings;
    LoadSettings(settings, passwords, run);
    SaveSettings(settings, passwords, run);
    EXPECT_EQ(passwords.stores(), 1);
    EXPECT_EQ(ReadBytes("launcher.ini"), kDefaultSettingsFile);
}

// A run that could not read launcher.ini at start does not replace a file that it cannot read at
// the close either: the sixth line might hold a password. The next close, once the file reads,
// keeps that line.
TEST(PasswordRun, UnreadableAtTheCloseIsNotReplaced) {
    TemporaryDirectory folder;
    folder.WorkingIn();
    WriteBytes("launcher.ini", kByHand);
    MemoryPasswordStore passwords(kKept);
    FormRules rules(passwords);
    LaunchSettings settings;
    {
        LockHolder other("launcher.ini", LockHolder::Kind::Flock, true);
        EXPECT_THROW(rules.Create(settings), EInOutError);
        settings.serverPassword = "typed";
        EXPECT_THROW(rules.Close(settings), EInOutError);
        EXPECT_EQ(ReadBytes("launcher.ini"), kByHand);
        EXPECT_EQ(passwords.stores(), 0);
    }
    EXPECT_EQ(rules.Close(settings), FormOutcome::End());
    EXPECT_EQ(ReadBytes("launcher.ini"), kByHand);
    EXPECT_EQ(passwords.kept(), "typed");
}

// A run whose form was created in a game folder with a stand-in game, for the presses that
// follow the run's end.
class FormRulesEnd : public testing::Test {
protected:
    FormRulesEnd() {
        folder.WorkingIn();
        rules.Create(settings);
    }

    // Presses every button three times and closes after each round: any start would fail loudly
    // (the game is gone), any save would count or leave launcher.ini.
    void ExpectNothingRuns() {
        fs::remove(game.program());
        fs::remove("launcher.ini");
        const int stores = passwords.stores();
        for (int press = 0; press < 3; ++press) {
            EXPECT_EQ(rules.StartGame(settings), FormOutcome::Stay());
            EXPECT_NO_THROW(rules.StartServer(settings, true));
            EXPECT_EQ(rules.Close(settings), FormOutcome::Stay());
        }
        EXPECT_EQ(passwords.stores(), stores);
        EXPECT_FALSE(fs::exists("launcher.ini"));
    }

    TemporaryDirectory folder;
    StandInGame game{folder.path()};
    MemoryPasswordStore passwords;
    FormRules rules{passwords};
    LaunchSettings settings;
};

// Once the close has succeeded nothing starts or saves again, however many presses follow; a
// close that failed ends nothing.
TEST_F(FormRulesEnd, NothingRunsOnceTheCloseHasSucceeded) {
    settings.serverPassword = "pw";
    fs::create_directory("launcher.ini"); // the save fails while this is in the way
    EXPECT_THROW(rules.Close(settings), EInOutError);
    EXPECT_FALSE(rules.Ended());
    rules.StartServer(settings, true);
    fs::remove("launcher.ini");

    EXPECT_EQ(rules.StartGame(settings), FormOutcome::End()); // the game starts, then the close
    EXPECT_TRUE(rules.Ended());
    EXPECT_TRUE(game.WaitForStarts(2));
    ExpectNothingRuns();
}

// The end of the desktop session ends the program without the close operation: no press and no
// close request that is still on its way saves, stores or starts anything.
TEST_F(FormRulesEnd, NothingRunsOnceTheSessionHasEnded) {
    settings.serverPassword = "typed";
    rules.EndSession();
    EXPECT_TRUE(rules.Ended());
    EXPECT_FALSE(fs::exists("launcher.ini")); // the session's end saves nothing either
    ExpectNothingRuns();
    EXPECT_EQ(passwords.stores(), 0);
}

// "Start the server" after the kept password could not be read, or was never asked for (the load
// stopped before the sixth line): the password field is empty only because of that, so the
// server would start public. It starts nothing, and says so, unless the player has edited the
// field (typed a password, or emptied it on purpose); a desktop without any store, or a store
// that keeps nothing, starts as ever.
struct ServerStartCase {
    const char* name;
    std::optional<std::string> file; // launcher.ini at start; none when empty
    Fetch fetch;
    const char* kept;                 // what the store keeps
    std::optional<std::string> typed; // the player's edit of the password field, if any
    const char* refusal;              // the start's error; "" when the server starts
    std::vector<std::string> server;  // the server's arguments when it starts
    Start start = Start::Readable;    // launcher.ini at start
};

void PrintTo(const ServerStartCase& c, std::ostream* out) {
    *out << c.name;
}

class ServerStartTest : public testing::TestWithParam<ServerStartCase> {};

constexpr char kUnreadRefusal[] =
    "The keyring did not give the password. No server was started, since it would start without "
    "its password: type the password into the Password field.";
constexpr char kUnseenRefusal[] =
    "The server password kept in the keyring was not read, since launcher.ini could not be read "
    "to its end. No server was started, since it would start without its password: type the "
    "password into the Password field.";
// The load stops at the second line, before the sixth, which is empty.
const std::string kBadNumberEmptySixth = "2\r\nword\r\n2\r\n4\r\nMy Quorbel Server\r\n\r\n";

TEST_P(ServerStartTest, NeverWithoutTheUnreadPassword) {
    const ServerStartCase& c = GetParam();
    TemporaryDirectory folder;
    folder.WorkingIn();
    StandInGame game(folder.path());
    if (c.file) {
        WriteBytes("launcher.ini", *c.file);
    }
    MemoryPasswordStore passwords(c.kept);
    if (c.fetch != Fetch::Gives) {
        passwords.RefuseFetches(c.fetch == Fetch::Missing ? Cause::Missing : Cause::Refused);
    }
    FormRules rules(passwords);
    LaunchSettings settings;
    {
        std::unique_ptr<LockHolder> other;
        if (c.start == Start::Locked) {
            other = std::make_unique<LockHolder>("launcher.ini", LockHolder::Kind::Flock, true);
        }
        try {
            rules.Create(settings);
        } catch (const Exception&) {
        }
    }
    if (c.typed) {
        settings.serverPassword = *c.typed;
    }
    std::string refusal;
    try {
        rules.StartServer(settings, c.typed.has_value());
    } catch (const Exception& error) {
        refusal = error.message();
    }
    EXPECT_EQ(refusal, c.refusal);
    if (*c.refusal) {
        // The player types the password: the server starts with it, and it is the one start.
        settings.serverPassword = "typed";
        rules.StartServer(settings, true);
        ASSERT_TRUE(game.WaitForEnds(1));
        const std::vector<RecordedStart> starts = game.Starts();
        ASSERT_EQ(starts.size(), 1u);
        EXPECT_EQ(starts.front().arguments,
                  (std::vector<std::string>{"-d", "-c4", "-nMy Quorbel Server", "-ptyped"}));
    } else {
        ASSERT_TRUE(game.WaitForStarts(1));
        EXPECT_EQ(game.Starts().front().arguments, c.server);
    }
    EXPECT_EQ(rules.Close(settings).next, FormOutcome::Next::End) << "the close is as ever";
}

const std::vector<std::string> kPublicServer{"-d", "-c4", "-nMy Quorbel Server"};

std::vector<std::string> ServerWith(const std::string& password) {
    std::vector<std::string> arguments = kPublicServer;
    arguments.push_back("-p" + password);
    return arguments;
}

INSTANTIATE_TEST_SUITE_P(
    Starts, ServerStartTest,
    testing::Values(ServerStartCase{"ReadFailedUntouchedRefuses",
                                    kDefaultSettingsFile,
                                    Fetch::Refused,
                                    kKept,
                                    std::nullopt,
                                    kUnreadRefusal,
                                    {}},
                    ServerStartCase{"ReadFailedWithoutFileRefuses",
                                    std::nullopt,
                                    Fetch::Refused,
                                    kKept,
                                    std::nullopt,
                                    kUnreadRefusal,
                                    {}},
                    ServerStartCase{"ReadFailedTypedStarts", kDefaultSettingsFile, Fetch::Refused,
                                    kKept, "typed", "", ServerWith("typed")},
                    ServerStartCase{"ReadFailedEmptiedByThePlayerStarts", kDefaultSettingsFile,
                                    Fetch::Refused, kKept, "", "", kPublicServer},
                    ServerStartCase{"NoStoreAtAllStarts", kDefaultSettingsFile, Fetch::Missing,
                                    kKept, std::nullopt, "", kPublicServer},
                    ServerStartCase{"NothingKeptStarts", kDefaultSettingsFile, Fetch::Gives, "",
                                    std::nullopt, "", kPublicServer},
                    ServerStartCase{"KeptPasswordStarts", kDefaultSettingsFile, Fetch::Gives, kKept,
                                    std::nullopt, "", ServerWith(kKept)},
                    ServerStartCase{"KeptPasswordEmptiedStarts", kDefaultSettingsFile, Fetch::Gives,
                                    kKept, "", "", kPublicServer},
                    ServerStartCase{"ByHandSixthLineStarts", kByHand, Fetch::Refused, kKept,
                                    std::nullopt, "", ServerWith("by hand")},
                    // The load stopped before the sixth line, so the store was never asked: the
                    // press asks it.
                    ServerStartCase{"BadNumberLineKeptRefuses",
                                    kBadNumberEmptySixth,
                                    Fetch::Gives,
                                    kKept,
                                    std::nullopt,
                                    kUnseenRefusal,
                                    {}},
                    ServerStartCase{"BadNumberLineUnseenByHandKeptRefuses",
                                    kBadNumber,
                                    Fetch::Gives,
                                    kKept,
                                    std::nullopt,
                                    kUnseenRefusal,
                                    {}},
                    ServerStartCase{"BadNumberLineNothingKeptStarts", kBadNumberEmptySixth,
                                    Fetch::Gives, "", std::nullopt, "", kPublicServer},
                    ServerStartCase{"BadNumberLineNoStoreAtAllStarts", kBadNumberEmptySixth,
                                    Fetch::Missing, kKept, std::nullopt, "", kPublicServer},
                    ServerStartCase{"BadNumberLineStoreFailsRefuses",
                                    kBadNumberEmptySixth,
                                    Fetch::Refused,
                                    kKept,
                                    std::nullopt,
                                    kUnreadRefusal,
                                    {}},
                    ServerStartCase{"BadNumberLineTypedStarts", kBadNumberEmptySixth, Fetch::Gives,
                                    kKept, "typed", "", ServerWith("typed")},
                    ServerStartCase{"BadNumberLineEmptiedByThePlayerStarts", kBadNumberEmptySixth,
                                    Fetch::Gives, kKept, "", "", kPublicServer},
                    ServerStartCase{"UnreadableFileKeptRefuses",
                                    kDefaultSettingsFile,
                                    Fetch::Gives,
                                    kKept,
                                    std::nullopt,
                                    kUnseenRefusal,
                                    {},
                                    Start::Locked},
                    ServerStartCase{"UnreadableFileNothingKeptStarts", kDefaultSettingsFile,
                                    Fetch::Gives, "", std::nullopt, "", kPublicServer,
                                    Start::Locked}),
    [](const testing::TestParamInfo<ServerStartCase>& info) { return info.param.name; });

// The store that "Start the server" asked after a load that stopped before the sixth line is still
// unknown to the run: the close neither removes the kept password (the player never saw it) nor
// stores one, and the unseen sixth line stays, whether the field stayed as shown or the player
// emptied it after the refusal.
TEST(UnseenPasswordServerStart, CloseAfterTheRefusalKeepsWhatIsKept) {
    for (const bool emptiedByThePlayer : {false, true}) {
        SCOPED_TRACE(emptiedByThePlayer ? "emptied by the player" : "as shown");
        TemporaryDirectory folder;
        folder.WorkingIn();
        StandInGame game(folder.path());
        WriteBytes("launcher.ini", kBadNumber);
        MemoryPasswordStore passwords(kKept);
        FormRules rules(passwords);
        LaunchSettings settings;
        EXPECT_THROW(rules.Create(settings), EInOutError);
        EXPECT_EQ(passwords.fetches(), 0);
        EXPECT_THROW(rules.StartServer(settings, false), Exception);
        EXPECT_EQ(passwords.fetches(), 1);
        if (emptiedByThePlayer) {
            rules.StartServer(settings, true);
            ASSERT_TRUE(game.WaitForStarts(1));
            EXPECT_EQ(game.Starts().front().arguments, kPublicServer);
        }

        EXPECT_EQ(rules.Close(settings), FormOutcome::End());
        EXPECT_EQ(passwords.kept(), kKept);
        EXPECT_EQ(passwords.stores(), 0);
        EXPECT_EQ(SettingsFileSixthLine(ReadBytes("launcher.ini")), "by hand");
    }
}

// A close whose save fails keeps the window, so that the player can mend the cause; the next one
// that fails again ends the program all the same, saying that nothing was saved. A typed password
// that the keyring refuses still ends it with the keyring's reason.
struct TrapCase {
    const char* name;
    bool mendedBeforeSecondClose; // the cause is gone at the second close
    bool keyringRefuses;
    const char* secondClose; // what the second close returns
    bool saved;              // launcher.ini holds the settings afterwards
};

void PrintTo(const TrapCase& c, std::ostream* out) {
    *out << c.name;
}

class NeverTrappedTest : public testing::TestWithParam<TrapCase> {};

TEST_P(NeverTrappedTest, SecondFailedCloseEnds) {
    const TrapCase& c = GetParam();
    TemporaryDirectory folder;
    folder.WorkingIn();
    StandInGame game(folder.path());
    MemoryPasswordStore passwords;
    FormRules rules(passwords);
    LaunchSettings settings;
    rules.Create(settings);
    settings.serverPassword = "typed";
    if (c.keyringRefuses) {
        passwords.RefuseStores(Cause::Refused);
    }

    fs::create_directory("launcher.ini"); // in the way of every save
    EXPECT_THROW(rules.Close(settings), EInOutError);
    EXPECT_FALSE(rules.Ended());
    if (c.mendedBeforeSecondClose) {
        fs::remove("launcher.ini");
    }
    EXPECT_EQ(rules.Close(settings), FormOutcome::EndAfter(c.secondClose));
    EXPECT_TRUE(rules.Ended());
    EXPECT_EQ(fs::is_regular_file("launcher.ini"), c.saved);

    // Nothing runs after the end, however the close ended.
    fs::remove(game.program());
    EXPECT_EQ(rules.StartGame(settings), FormOutcome::Stay());
    EXPECT_EQ(rules.Close(settings), FormOutcome::Stay());
}

INSTANTIATE_TEST_SUITE_P(
    Closes, NeverTrappedTest,
    testing::Values(TrapCase{"MendedCauseSaves", true, false, "", true},
                    TrapCase{"FailingAgainEndsUnsaved", false, false,
                             "File access denied. The settings were not saved.", false},
                    TrapCase{"FailingAgainWithARefusingKeyringEndsUnsaved", false, true,
                             "File access denied. The settings were not saved.", false},
                    TrapCase{"MendedCauseWithARefusingKeyringEndsWithItsReason", true, true,
                             "The keyring refused the password", true}),
    [](const testing::TestParamInfo<TrapCase>& info) { return info.param.name; });

// A password with a line break (a keyring may hold one) is no line of the file: the close writes
// the file and ends, whether the store takes the password or says why it could not keep it.
TEST(PasswordRun, LineBreakInThePasswordNeverKeepsTheFileFromBeingSaved) {
    for (const bool storeRefused : {false, true}) {
        SCOPED_TRACE(storeRefused ? "store refused" : "stored");
        TemporaryDirectory folder;
        folder.WorkingIn();
        MemoryPasswordStore passwords("line\r\nbreak");
        if (storeRefused) {
            passwords.RefuseStores();
        }
        FormRules rules(passwords);
        LaunchSettings settings;
        rules.Create(settings);
        settings.serverName = "Renamed";
        settings.serverPassword = "other\nline";
        EXPECT_EQ(rules.Close(settings),
                  FormOutcome::EndAfter(storeRefused ? "The keyring refused the password" : ""));
        EXPECT_EQ(ReadBytes("launcher.ini"), "2\r\n1\r\n2\r\n4\r\nRenamed\r\n\r\n");
        EXPECT_EQ(passwords.kept(), storeRefused ? "line\r\nbreak" : "other\nline");
    }
}

// Not only a file's error: any failure of the save keeps the window at the first close and ends
// the program at the next, whatever was thrown.
struct ErrorKindCase {
    const char* name;
    void (*raise)();     // what the save throws, from the password store
    const char* message; // what the second close says
};

void PrintTo(const ErrorKindCase& c, std::ostream* out) {
    *out << c.name;
}

class RaisingPasswordStore : public PasswordStore {
public:
    explicit RaisingPasswordStore(void (*raise)()) : raise_(raise) {}
    void Store(const std::string&) override { raise_(); }
    std::string Fetch() override { return ""; }

private:
    void (*raise_)();
};

struct NotFromTheLibrary : std::exception {
    const char* what() const noexcept override { return "An error of its own"; }
};

class ErrorKindTest : public testing::TestWithParam<ErrorKindCase> {};

TEST_P(ErrorKindTest, SecondFailedCloseEnds) {
    TemporaryDirectory folder;
    folder.WorkingIn();
    RaisingPasswordStore passwords(GetParam().raise);
    FormRules rules(passwords);
    LaunchSettings settings;
    rules.Create(settings);
    settings.serverPassword = "typed";
    EXPECT_ANY_THROW(rules.Close(settings));
    EXPECT_FALSE(rules.Ended());
    EXPECT_EQ(rules.Close(settings), FormOutcome::EndAfter(std::string(GetParam().message) +
                                                           " The settings were not saved."));
    EXPECT_TRUE(rules.Ended());
    EXPECT_EQ(rules.Close(settings), FormOutcome::Stay());
}

INSTANTIATE_TEST_SUITE_P(
    Errors, ErrorKindTest,
    testing::Values(ErrorKindCase{"OutOfMemory", [] { throw std::bad_alloc(); }, "std::bad_alloc."},
                    ErrorKindCase{"CallersError",
                                  [] { throw std::logic_error("A caller's error"); },
                                  "A caller's error."},
                    ErrorKindCase{"RuntimeError", [] { throw std::runtime_error("Gone wrong"); },
                                  "Gone wrong."},
                    ErrorKindCase{"OtherStandardError", [] { throw NotFromTheLibrary(); },
                                  "An error of its own."},
                    ErrorKindCase{"NoStandardError", [] { throw 42; }, "Unexpected error."}),
    [](const testing::TestParamInfo<ErrorKindCase>& info) { return info.param.name; });
} // namespace
