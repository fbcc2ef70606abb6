// Real failures of the settings file: permissions, other users, locks held by other programs,
// writes that the system refuses halfway, odd names.

#include "launch/SettingsFile.h"

#include "launch/EInOutError.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/Files.h"
#include "tests/support/MakeSettings.h"
#include "tests/support/MemoryPasswordStore.h"
#include "tests/support/SettingsComparison.h"
#include "tests/support/TemporaryDirectory.h"

#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {
const std::string kOldFile = "5\r\n0\r\n3\r\n8\r\nOld Server\r\n\r\n";
const LaunchSettings kNewSettings = [] {
    LaunchSettings s;
    s.serverName = "New Server";
    s.serverPassword = "new password";
    return s;
}();
const std::string kNewFile = "2\r\n1\r\n2\r\n4\r\nNew Server\r\n\r\n";

// The error number of a call, 0 when it succeeds; anything else than EInOutError escapes.
template <typename Call> int ErrorCodeOf(Call call) {
    try {
        call();
    } catch (const EInOutError& error) {
        return error.errorCode();
    }
    return 0;
}

class SettingsFileFailureTest : public testing::Test {
protected:
    void SetUp() override { folder.WorkingIn(); }

    int Load(LaunchSettings& settings) {
        return ErrorCodeOf([&] { LoadSettings(settings, passwords, run); });
    }
    int Save() {
        return ErrorCodeOf([&] { SaveSettings(kNewSettings, passwords, run); });
    }
    // A save that fails leaves the old file as it was, nothing beside it, the password alone.
    void ExpectOldFileUntouched() {
        EXPECT_EQ(ReadBytes(folder / "launcher.ini"), kOldFile);
        EXPECT_EQ(EntryNames(folder.path()), std::set<std::string>{"launcher.ini"});
        EXPECT_EQ(passwords.stores(), 0);
    }
    // Lets OtherUser() work in the folder.
    void HandFolderToOtherUser() {
        const auto user = OtherUser();
        if (!user) {
            GTEST_SKIP() << "no user without root to run as";
        }
        ASSERT_EQ(::chown(folder.path().c_str(), user->uid, user->gid), 0);
    }

    TemporaryDirectory folder;
    MemoryPasswordStore passwords{"kept"};
    SettingsRun run;
};

TEST_F(SettingsFileFailureTest, DirectoryOfThatNameIsNoFileButCannotBeWritten) {
    fs::create_directory("launcher.ini");
    LaunchSettings settings;
    EXPECT_EQ(Load(settings), 0);
    EXPECT_EQ(settings, MakeSettings(2, 1, 2, "4", "My Quorbel Server", "kept"));
    EXPECT_EQ(passwords.fetches(), 1); // no file: the password is fetched all the same
    for (int closeRequest = 0; closeRequest < 2; ++closeRequest) {
        EXPECT_EQ(Save(), 5);
    }
    EXPECT_TRUE(fs::is_directory("launcher.ini"));
    EXPECT_EQ(EntryNames(folder.path()), std::set<std::string>{"launcher.ini"});
    EXPECT_EQ(passwords.stores(), 0);
}

// Root passes every access check, so a read-only file is judged by its permission bits.
TEST_F(SettingsFileFailureTest, ReadOnlyFileLoadsButIsNeverReplaced) {
    WriteBytes("launcher.ini", kOldFile);
    fs::permissions("launcher.ini", fs::perms::owner_read | fs::perms::group_read);
    LaunchSettings settings;
    EXPECT_EQ(Load(settings), 0);
    EXPECT_EQ(settings.serverName, "Old Server");
    EXPECT_EQ(Save(), 5);
    ExpectOldFileUntouched();
}

TEST_F(SettingsFileFailureTest, FileOfAnotherUserIsNotReplacedThoughTheFolderAllowsIt) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs root to give the file to another user";
    }
    HandFolderToOtherUser();
    WriteBytes("launcher.ini", kOldFile);
    ASSERT_EQ(::chown("launcher.ini", 0, 0), 0);
    fs::permissions("launcher.ini", fs::perms::owner_read | fs::perms::owner_write |
                                        fs::perms::group_read | fs::perms::others_read);
    EXPECT_EQ(RunAsOtherUser([&] { return Save(); }), 5);
    ExpectOldFileUntouched();
}

// A game folder installed read-only with a writable settings file: written in place.
TEST_F(SettingsFileFailureTest, FolderThatRefusesNewFilesGetsTheFileWrittenInPlace) {
    HandFolderToOtherUser();
    WriteBytes("launcher.ini", std::string(100, 'x'));
    const auto user = *OtherUser();
    ASSERT_EQ(::chown("launcher.ini", user.uid, user.gid), 0);
    fs::permissions(folder.path(), fs::perms::owner_read | fs::perms::owner_exec);
    struct stat before {};
    ::stat("launcher.ini", &before);

    EXPECT_EQ(RunAsOtherUser([&] { return Save(); }), 0);
    EXPECT_EQ(ReadBytes("launcher.ini"), kNewFile);
    struct stat after {};
    ::stat("launcher.ini", &after);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(EntryNames(folder.path()), std::set<std::string>{"launcher.ini"});
}

TEST_F(SettingsFileFailureTest, FolderThatRefusesNewFilesWithoutFileIsAccessDenied) {
    HandFolderToOtherUser();
    fs::permissions(folder.path(), fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_EQ(RunAsOtherUser([&] { return Save(); }), 5);
    EXPECT_TRUE(EntryNames(folder.path()).empty());
}

// A full disk, a quota or a crash halfway: here the process may not write more than 4 KiB.
TEST_F(SettingsFileFailureTest, WriteRefusedHalfwayLeavesTheOldFileWhole) {
    WriteBytes("launcher.ini", kOldFile);
    const int code = RunInChild([&] {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        LaunchSettings settings = kNewSettings;
        settings.serverName = std::string(100000, 'N');
        return ErrorCodeOf([&] { SaveSettings(settings, passwords, run); });
    });
    EXPECT_EQ(code, EFBIG);
    ExpectOldFileUntouched();
}

TEST_F(SettingsFileFailureTest, TooManyOpenFiles) {
    WriteBytes("launcher.ini", kOldFile);
    const int code = RunInChild([&] {
        const int lowestFree = ::open("/dev/null", O_RDONLY);
        ::close(lowestFree);
        const rlimit limit{static_cast<rlim_t>(lowestFree), static_cast<rlim_t>(lowestFree)};
        ::setrlimit(RLIMIT_NOFILE, &limit);
        LaunchSettings settings;
        const int load = Load(settings);
        const int save = Save();
        return load == save ? load : 100 + load;
    });
    EXPECT_EQ(code, 4);
    ExpectOldFileUntouched();
}

// --- Locks held by other programs --------------------------------------------------------------

struct LockCase {
    const char* name;
    LockHolder::Kind kind;
    bool exclusive;
    int loadError; // a reader's shared lock lets the launcher read, nobody lets it write
};

void PrintTo(const LockCase& c, std::ostream* out) {
    *out << c.name;
}

class OtherProgramsLockTest : public SettingsFileFailureTest,
                              public testing::WithParamInterface<LockCase> {};

TEST_P(OtherProgramsLockTest, ConflictIsErrorThirtyTwo) {
    WriteBytes("launcher.ini", kOldFile);
    {
        LockHolder other("launcher.ini", GetParam().kind, GetParam().exclusive);
        LaunchSettings settings;
        EXPECT_EQ(Load(settings), GetParam().loadError);
        EXPECT_EQ(Save(), 32);
        ExpectOldFileUntouched();
    }
    EXPECT_EQ(Save(), 0) << "once the other program lets go, the save works";
    EXPECT_EQ(ReadBytes("launcher.ini"), kNewFile);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, OtherProgramsLockTest,
    testing::Values(LockCase{"FlockShared", LockHolder::Kind::Flock, false, 0},
                    LockCase{"FlockExclusive", LockHolder::Kind::Flock, true, 32},
                    LockCase{"RecordLockShared", LockHolder::Kind::RecordLock, false, 0},
                    LockCase{"RecordLockExclusive", LockHolder::Kind::RecordLock, true, 32}),
    [](const testing::TestParamInfo<LockCase>& info) { return info.param.name; });

// --- Names ------------------------------------------------------------------------------------

TEST_F(SettingsFileFailureTest, SymbolicLinkIsFollowedAndStaysALink) {
    fs::create_directory("elsewhere");
    WriteBytes("elsewhere/real.ini", kOldFile);
    fs::create_symlink("elsewhere/real.ini", "launcher.ini");
    LaunchSettings settings;
    EXPECT_EQ(Load(settings), 0);
    EXPECT_EQ(settings.serverName, "Old Server");

    EXPECT_EQ(Save(), 0);
    EXPECT_TRUE(fs::is_symlink("launcher.ini"));
    EXPECT_EQ(ReadBytes("elsewhere/real.ini"), kNewFile);
    EXPECT_EQ(EntryNames(folder.path()), (std::set<std::string>{"elsewhere", "launcher.ini"}));
    EXPECT_EQ(EntryNames(folder / "elsewhere"), std::set<std::string>{"real.ini"});
}

TEST_F(SettingsFileFailureTest, DanglingSymbolicLinkIsNoFileAndTheSaveCreatesItsTarget) {
    fs::create_directory("elsewhere");
    fs::create_symlink(folder / "elsewhere" / "real.ini", "launcher.ini");
    LaunchSettings settings;
    EXPECT_EQ(Load(settings), 0);
    EXPECT_EQ(passwords.fetches(), 1);
    EXPECT_EQ(Save(), 0);
    EXPECT_TRUE(fs::is_symlink("launcher.ini"));
    EXPECT_EQ(ReadBytes("elsewhere/real.ini"), kNewFile);
}

struct BrokenNameCase {
    const char* name;
    std::string linkTarget; // launcher.ini is a symbolic link to this
    int loadError;
    int saveError;
};

void PrintTo(const BrokenNameCase& c, std::ostream* out) {
    *out << c.name;
}

class BrokenNameTest : public SettingsFileFailureTest,
                       public testing::WithParamInterface<BrokenNameCase> {};

TEST_P(BrokenNameTest, GivesTheMappedError) {
    fs::create_symlink(GetParam().linkTarget, "launcher.ini");
    LaunchSettings settings;
    EXPECT_EQ(Load(settings), GetParam().loadError);
    // No file gives the kept password; a name that cannot be read fetches nothing.
    EXPECT_EQ(settings.serverPassword, GetParam().loadError == 0 ? "kept" : "");
    EXPECT_EQ(Save(), GetParam().saveError);
    EXPECT_EQ(EntryNames(folder.path()), std::set<std::string>{"launcher.ini"});
}

INSTANTIATE_TEST_SUITE_P(
    Links, BrokenNameTest,
    testing::Values(BrokenNameCase{"IntoMissingFolder", "missing/real.ini", 0, 2},
                    BrokenNameCase{"NameTooLong", std::string(300, 'n'), 3, 3},
                    BrokenNameCase{"LoopOfLinks", "launcher.ini", ELOOP, ELOOP}),
    [](const testing::TestParamInfo<BrokenNameCase>& info) { return info.param.name; });

// --- What the new file keeps -------------------------------------------------------------------

TEST_F(SettingsFileFailureTest, PermissionBitsOfTheOldFileAreKept) {
    WriteBytes("launcher.ini", kOldFile);
    const auto bits = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read;
    fs::permissions("launcher.ini", bits);
    EXPECT_EQ(Save(), 0);
    EXPECT_EQ(fs::status("launcher.ini").permissions(), bits);
}

TEST_F(SettingsFileFailureTest, NewFileGetsTheUsualBitsLessTheUmask) {
    const mode_t previous = ::umask(027);
    const int code = Save();
    ::umask(previous);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(fs::status("launcher.ini").permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST_F(SettingsFileFailureTest, RootKeepsThePlayersOwnership) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only root can save a file that another user owns";
    }
    const auto user = OtherUser();
    if (!user) {
        GTEST_SKIP() << "no user without root";
    }
    WriteBytes("launcher.ini", kOldFile);
    ASSERT_EQ(::chown("launcher.ini", user->uid, user->gid), 0);
    EXPECT_EQ(Save(), 0);
    struct stat status {};
    ::stat("launcher.ini", &status);
    EXPECT_EQ(status.st_uid, user->uid);
    EXPECT_EQ(status.st_gid, user->gid);
}
} // namespace
