// Real failures of the settings file on Linux: permissions, other users, writes that the system
// refuses halfway, odd names. The failures that hold on every system, locks held by other programs
// among them, are rows of SharedSettingsFileTest.

#include "launch/SettingsFile.h"

#include "launch/EInOutError.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/ErrorCode.h"
#include "tests/support/Files.h"
#include "tests/support/MakeSettings.h"
#include "tests/support/MemoryPasswordStore.h"
#include "tests/support/SettingsComparison.h"
#include "tests/support/TemporaryDirectory.h"

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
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
const std::string kNewSettingsFile = "2\r\n1\r\n2\r\n4\r\nNew Server\r\n\r\n";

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

// Someone else's file is the player's no more than someone else's folder: the player's copy
// takes the save (see PlayerCopyTest); here the player has no config folder to write it in.
TEST_F(SettingsFileFailureTest, FileOfAnotherUserIsNotReplacedThoughTheFolderAllowsIt) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs root to give the file to another user";
    }
    HandFolderToOtherUser();
    WriteBytes("launcher.ini", kOldFile);
    ASSERT_EQ(::chown("launcher.ini", 0, 0), 0);
    fs::permissions("launcher.ini", fs::perms::owner_read | fs::perms::owner_write |
                                        fs::perms::group_read | fs::perms::others_read);
    TemporaryDirectory rootsOwn;
    EXPECT_EQ(RunAsOtherUser([&] {
                  ::setenv("XDG_CONFIG_HOME", rootsOwn.path().c_str(), 1);
                  return Save();
              }),
              5);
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
    EXPECT_EQ(ReadBytes("launcher.ini"), kNewSettingsFile);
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

// A file of gigabytes, most of it after the sixth line (sparse, so that it takes no disk), loads
// and saves in a process that may not hold a quarter of it in memory; so does a save that must find
// the sixth line again behind a bad number line. /dev/zero behind a link is no file (see
// OddNameTest), and a FIFO is never opened.
TEST_F(SettingsFileFailureTest, FileLargerThanMemoryIsReadNoFurtherThanItsSixLines) {
    for (const auto& [head, saved] : std::vector<std::pair<std::string, std::string>>{
             {"2\r\n1\r\n2\r\n4\r\nName\r\npw\r\n", "2\r\n1\r\n2\r\n4\r\nName\r\n\r\n"},
             {"5\r\nx\r\n3\r\n8\r\nName\r\npw\r\n",
              "5\r\n1\r\n2\r\n4\r\nMy Quorbel Server\r\npw\r\n"}}) {
        SCOPED_TRACE(head);
        WriteBytes("launcher.ini", head);
        fs::resize_file("launcher.ini", std::uintmax_t{4} << 30);
        const int code = RunInChild([] {
            const rlimit memory{rlim_t{1} << 30, rlim_t{1} << 30};
            if (::setrlimit(RLIMIT_AS, &memory) < 0) {
                return 10;
            }
            MemoryPasswordStore store("kept");
            SettingsRun childRun;
            LaunchSettings settings;
            try {
                LoadSettings(settings, store, childRun);
            } catch (const EInOutError& error) {
                if (error.errorCode() != EInOutError::kInvalidNumericInput) {
                    return 11;
                }
            } catch (const std::exception&) {
                return 12;
            }
            try {
                SaveSettings(settings, store, childRun);
            } catch (const std::exception&) {
                return 13;
            }
            return 0;
        });
        EXPECT_EQ(code, 0);
        EXPECT_EQ(ReadBytes("launcher.ini"), saved);
    }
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
    EXPECT_EQ(ReadBytes("elsewhere/real.ini"), kNewSettingsFile);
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
    EXPECT_EQ(ReadBytes("elsewhere/real.ini"), kNewSettingsFile);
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

// --- Names that are no regular file ------------------------------------------------------------

enum class Oddity { FifoWithIdleWriter, DevZeroBehindLink, DevNullBehindLink, Socket };

struct OddNameCase {
    const char* name;
    Oddity oddity;
};

void PrintTo(const OddNameCase& c, std::ostream* out) {
    *out << c.name;
}

class OddNameTest : public SettingsFileFailureTest,
                    public testing::WithParamInterface<OddNameCase> {
protected:
    void SetUp() override {
        SettingsFileFailureTest::SetUp();
        switch (GetParam().oddity) {
        case Oddity::FifoWithIdleWriter:
            ASSERT_EQ(::mkfifo("launcher.ini", 0600), 0);
            // Reading and writing end at once: a writer that never writes nor goes away.
            held = ::open("launcher.ini", O_RDWR | O_NONBLOCK | O_CLOEXEC);
            ASSERT_GE(held, 0);
            break;
        case Oddity::DevZeroBehindLink:
            fs::create_symlink("/dev/zero", "launcher.ini");
            break;
        case Oddity::DevNullBehindLink:
            fs::create_symlink("/dev/null", "launcher.ini");
            break;
        case Oddity::Socket: {
            held = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            std::strcpy(address.sun_path, "launcher.ini");
            ASSERT_EQ(::bind(held, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
            ASSERT_EQ(::listen(held, 1), 0);
            break;
        }
        }
    }
    void TearDown() override {
        if (held >= 0) {
            ::close(held);
        }
    }

    // Runs `step` in a child that a hang cannot keep: it ends after at most 20 seconds, and may
    // not grow beyond 1 GiB while it reads.
    static int Bounded(const std::function<int()>& step) {
        return RunInChild([&] {
            ::alarm(20);
            const rlimit memory{1u << 30, 1u << 30};
            ::setrlimit(RLIMIT_AS, &memory);
            return step();
        });
    }

    int held = -1;
};

TEST_P(OddNameTest, IsNeitherReadNorWritten) {
    const fs::file_type before = fs::symlink_status("launcher.ini").type();
    EXPECT_EQ(Bounded([&] {
                  LaunchSettings settings;
                  const int code = Load(settings);
                  return settings == LaunchSettings{} && passwords.fetches() == 0 ? code : 100;
              }),
              5);
    EXPECT_EQ(Bounded([&] { return Save(); }), 5);
    EXPECT_EQ(fs::symlink_status("launcher.ini").type(), before);
    EXPECT_EQ(EntryNames(folder.path()), std::set<std::string>{"launcher.ini"});
    if (GetParam().oddity == Oddity::FifoWithIdleWriter) {
        char byte;
        EXPECT_EQ(::read(held, &byte, 1), -1) << "the save wrote into the FIFO";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, OddNameTest,
    testing::Values(OddNameCase{"FifoWithIdleWriter", Oddity::FifoWithIdleWriter},
                    OddNameCase{"DevZeroBehindLink", Oddity::DevZeroBehindLink},
                    OddNameCase{"DevNullBehindLink", Oddity::DevNullBehindLink},
                    OddNameCase{"Socket", Oddity::Socket}),
    [](const testing::TestParamInfo<OddNameCase>& info) { return info.param.name; });

// --- What crashed saves leave ------------------------------------------------------------------

// A save killed in the middle of writing leaves its new file behind; the next save removes it.
TEST_F(SettingsFileFailureTest, NextSaveRemovesWhatACrashedSaveLeft) {
    WriteBytes("launcher.ini", kOldFile);
    const int code = RunInChild([&] {
        // Writing beyond 4 KiB kills the process as a crash would, halfway through its bytes.
        struct sigaction crash {};
        crash.sa_handler = [](int) { ::raise(SIGKILL); };
        ::sigaction(SIGXFSZ, &crash, nullptr);
        const rlimit limit{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        LaunchSettings settings = kNewSettings;
        settings.serverName = std::string(100000, 'N');
        SaveSettings(settings, passwords, run);
        return 0;
    });
    ASSERT_EQ(code, 128 + SIGKILL);
    ASSERT_EQ(EntryNames(folder.path()).size(), 2u) << "the crash left no file behind";
    EXPECT_EQ(ReadBytes("launcher.ini"), kOldFile);

    EXPECT_EQ(Save(), 0);
    EXPECT_EQ(ReadBytes("launcher.ini"), kNewSettingsFile);
    EXPECT_EQ(EntryNames(folder.path()), std::set<std::string>{"launcher.ini"});
}

// Only what a save of this user left, and no save holds, goes; nothing else that looks alike (names
// that look alike are rows of SharedSettingsFileTest).
TEST_F(SettingsFileFailureTest, RemovingLeftoversTouchesNothingElse) {
    WriteBytes("launcher.ini", kOldFile);
    std::set<std::string> staying{"launcher.ini"};
    const auto leave = [&](const std::string& name) {
        WriteBytes(name, "x");
        staying.insert(name);
    };
    WriteBytes(".launcher.ini.Left0ver", "left by a crash");
    fs::create_directory(".launcher.ini.folder00");
    staying.insert(".launcher.ini.folder00");
    leave("target");
    fs::create_symlink("target", ".launcher.ini.linklink");
    staying.insert(".launcher.ini.linklink");
    leave(".launcher.ini.running");
    if (const auto user = OtherUser(); ::geteuid() == 0 && user) {
        leave(".launcher.ini.another");
        ASSERT_EQ(::chown(".launcher.ini.another", user->uid, user->gid), 0);
    }
    {
        LockHolder runningSave(".launcher.ini.running", LockHolder::Kind::Flock, true);
        EXPECT_EQ(Save(), 0);
    }
    EXPECT_EQ(EntryNames(folder.path()), staying);
    EXPECT_EQ(ReadBytes("target"), "x");
}

// --- Written in place --------------------------------------------------------------------------

// A folder that refuses new files gets the file written in place; a content that does not fit (a
// full disk, a quota, here the process's file size limit) fails before any old byte is touched.
TEST_F(SettingsFileFailureTest, InPlaceWriteThatDoesNotFitLeavesTheOldFileWhole) {
    HandFolderToOtherUser();
    WriteBytes("launcher.ini", kOldFile);
    const auto user = *OtherUser();
    ASSERT_EQ(::chown("launcher.ini", user.uid, user.gid), 0);
    fs::permissions(folder.path(), fs::perms::owner_read | fs::perms::owner_exec);

    const int code = RunAsOtherUser([&] {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        LaunchSettings settings = kNewSettings;
        settings.serverName = std::string(100000, 'N');
        return ErrorCodeOf([&] { SaveSettings(settings, passwords, run); });
    });
    EXPECT_EQ(code, EFBIG);
    EXPECT_EQ(ReadBytes("launcher.ini"), kOldFile);
    EXPECT_EQ(EntryNames(folder.path()), std::set<std::string>{"launcher.ini"});
}
} // namespace
