// The player's copy of the settings on Linux: which refusals send a save there, where it lives,
// and whole runs of a player who may not write the game folder (root owns it, a read-only mount),
// besides the player's own read-only file, which stays the player's to mend.

#include "launch/SettingsFile.h"
#include "launch/SettingsPlace.h"

#include "launch/posix/SystemFileError.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/ErrorCode.h"
#include "tests/support/Files.h"
#include "tests/support/MemoryPasswordStore.h"
#include "tests/support/TemporaryDirectory.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {
const std::string kShipped = "5\r\n0\r\n3\r\n8\r\nShipped Server\r\n\r\n";
const std::string kNewSettingsSaved = "2\r\n1\r\n2\r\n4\r\nNew Server\r\n\r\n";

LaunchSettings NewSettings() {
    LaunchSettings settings;
    settings.serverName = "New Server";
    return settings;
}

uid_t OwnerOf(const fs::path& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0 ? status.st_uid : static_cast<uid_t>(-1);
}

mode_t ModeOf(const fs::path& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0 ? status.st_mode & 07777 : 0;
}

// --- Which refusals send the save to the copy ---------------------------------------------------

enum class Owner { Nobody, Player, Others }; // Nobody: there is no such file

struct RefusalCase {
    const char* name;
    int systemError; // of the failed write; 0: an error that no system call gave
    Owner file;
    Owner folder;
    bool toCopy;
};

void PrintTo(const RefusalCase& c, std::ostream* out) {
    *out << c.name;
}

class RefusalTest : public testing::TestWithParam<RefusalCase> {};

// Root is the player here, nobody the someone else.
TEST_P(RefusalTest, SendsTheSaveToTheCopyOnlyWhenThePlayerMayNotWriteThere) {
    const RefusalCase& c = GetParam();
    const auto other = OtherUser();
    if (::geteuid() != 0 || !other) {
        GTEST_SKIP() << "needs root and another user to own files of both";
    }
    TemporaryDirectory folder;
    const fs::path game = folder / "game";
    fs::create_directory(game);
    const uid_t others = other->uid;
    ASSERT_EQ(::chown(game.c_str(), c.folder == Owner::Others ? others : 0, 0), 0);
    if (c.file != Owner::Nobody) {
        WriteBytes(game / "launcher.ini", kShipped);
        ASSERT_EQ(::chown((game / "launcher.ini").c_str(), c.file == Owner::Others ? others : 0, 0),
                  0);
    }
    const EInOutError error = c.systemError != 0 ? SystemFileError(c.systemError)
                                                 : EInOutError(EInOutError::kAccessDenied);
    EXPECT_EQ(SystemSettingsPlaceFacts().RefusedToPlayer(error, (game / "launcher.ini").string()),
              c.toCopy);
}

INSTANTIATE_TEST_SUITE_P(
    Refusals, RefusalTest,
    testing::Values(
        // A read-only file system refuses everyone, whoever owns what.
        RefusalCase{"ReadOnlyFileSystem", EROFS, Owner::Player, Owner::Player, true},
        RefusalCase{"ReadOnlyFileSystemWithoutFile", EROFS, Owner::Nobody, Owner::Player, true},
        // Someone else's file, or someone else's folder without the file.
        RefusalCase{"OthersFile", EACCES, Owner::Others, Owner::Player, true},
        RefusalCase{"OthersFileNotPermitted", EPERM, Owner::Others, Owner::Others, true},
        RefusalCase{"OthersFolderWithoutFile", EACCES, Owner::Nobody, Owner::Others, true},
        // The player's own read-only file, in any folder, and the player's own folder.
        RefusalCase{"PlayersOwnFile", EACCES, Owner::Player, Owner::Others, false},
        RefusalCase{"PlayersOwnFolderWithoutFile", EACCES, Owner::Nobody, Owner::Player, false},
        // Failures that are not refusals.
        RefusalCase{"FileNotFound", ENOENT, Owner::Nobody, Owner::Others, false},
        RefusalCase{"DiskFull", ENOSPC, Owner::Others, Owner::Others, false},
        RefusalCase{"FolderOfThatName", EISDIR, Owner::Others, Owner::Others, false},
        RefusalCase{"NoRegularFile", 0, Owner::Others, Owner::Others, false}),
    [](const testing::TestParamInfo<RefusalCase>& info) { return info.param.name; });

// --- Where the copy lives -----------------------------------------------------------------------

struct PathCase {
    const char* name;
    const char* configHome; // XDG_CONFIG_HOME; unset when null
    const char* home;       // HOME; unset when null
    std::string folder;     // the folder that holds quorbel-launcher/
};

void PrintTo(const PathCase& c, std::ostream* out) {
    *out << c.name;
}

class CopyPathTest : public testing::TestWithParam<PathCase> {};

// The game folder's real path, reached here through a symbolic link.
TEST_P(CopyPathTest, IsUnderTheConfigFolderByTheGameFoldersRealPath) {
    const PathCase& c = GetParam();
    TemporaryDirectory folder;
    const fs::path game = fs::canonical(folder.path()) / "Quorbel Game";
    fs::create_directory(game);
    fs::create_directory_symlink(game, folder / "link");
    const int code = RunInChild([&] {
        c.configHome ? ::setenv("XDG_CONFIG_HOME", c.configHome, 1) : ::unsetenv("XDG_CONFIG_HOME");
        c.home ? ::setenv("HOME", c.home, 1) : ::unsetenv("HOME");
        if (::chdir((folder / "link").c_str()) < 0) {
            return 2;
        }
        const std::string expected =
            c.folder + "/quorbel-launcher" + game.string() + "/launcher.ini";
        const std::string path = SystemSettingsPlaceFacts().PlayerCopyPath("launcher.ini");
        if (path != expected) {
            std::fprintf(stderr, "%s\nis not\n%s\n", path.c_str(), expected.c_str());
            return 1;
        }
        return 0;
    });
    EXPECT_EQ(code, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, CopyPathTest,
    testing::Values(
        PathCase{"ConfigHome", "/srv/config", "/home/player", "/srv/config"},
        PathCase{"RelativeConfigHomeIsIgnored", "config", "/home/player", "/home/player/.config"},
        PathCase{"EmptyConfigHomeIsIgnored", "", "/home/player", "/home/player/.config"},
        PathCase{"NoConfigHome", nullptr, "/home/player", "/home/player/.config"}),
    [](const testing::TestParamInfo<PathCase>& info) { return info.param.name; });

TEST(CopyPath, RootFolderAndAGoneFolder) {
    TemporaryDirectory folder;
    const int code = RunInChild([&] {
        ::setenv("XDG_CONFIG_HOME", "/c", 1);
        if (::chdir("/") < 0 || SystemSettingsPlaceFacts().PlayerCopyPath("launcher.ini") !=
                                    "/c/quorbel-launcher/launcher.ini") {
            return 1;
        }
        // A game folder removed while the launcher runs has no path, and so no copy.
        if (::chdir(folder.path().c_str()) < 0 || ::rmdir(folder.path().c_str()) < 0) {
            return 2;
        }
        return SystemSettingsPlaceFacts().PlayerCopyPath("launcher.ini").empty() ? 0 : 3;
    });
    EXPECT_EQ(code, 0);
}

// --- Whole runs of a player who is not root -----------------------------------------------------

// The game folder is root's (0755), the player is another user with a config folder of their own.
class PlayerRunTest : public testing::Test {
protected:
    void SetUp() override {
        const auto other = OtherUser();
        if (::geteuid() != 0 || !other) {
            GTEST_SKIP() << "needs root to own the game folder and another user to play";
        }
        player = *other;
        fs::permissions(folder.path(), fs::perms::owner_all | fs::perms::group_read |
                                           fs::perms::group_exec | fs::perms::others_read |
                                           fs::perms::others_exec);
        game = folder / "game";
        fs::create_directory(game);
        config = folder / "config";
        fs::create_directory(config);
        ASSERT_EQ(::chown(config.c_str(), player.uid, player.gid), 0);
        fs::permissions(config, fs::perms::owner_all);
        copy = config / "quorbel-launcher" / fs::canonical(game).relative_path() / "launcher.ini";
    }

    // Runs `body` as the player in the game folder, with the player's config folder.
    int AsPlayer(const std::function<int()>& body) {
        return RunAsOtherUser([&] {
            ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
            return ::chdir(game.c_str()) < 0 ? 250 : body();
        });
    }
    int Save() {
        return AsPlayer([] {
            MemoryPasswordStore passwords;
            SettingsRun run;
            return ErrorCodeOf([&] { SaveSettings(NewSettings(), passwords, run); });
        });
    }
    // The server name of the file that a load reads, through the load itself.
    std::string NameAPlayerLoads() {
        int pipeEnds[2];
        if (::pipe(pipeEnds) < 0) {
            return "no pipe";
        }
        const int code = AsPlayer([&] {
            ::close(pipeEnds[0]);
            MemoryPasswordStore passwords;
            SettingsRun run;
            LaunchSettings settings;
            settings.serverName = "(defaults)";
            const int error = ErrorCodeOf([&] { LoadSettings(settings, passwords, run); });
            const std::string name = settings.serverName;
            return error != 0 || ::write(pipeEnds[1], name.data(), name.size()) < 0 ? 1 : 0;
        });
        ::close(pipeEnds[1]);
        std::string name;
        char buffer[256];
        for (ssize_t got; (got = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;) {
            name.append(buffer, static_cast<std::size_t>(got));
        }
        ::close(pipeEnds[0]);
        return code == 0 ? name : "load failed";
    }

    TemporaryDirectory folder;
    UserIds player{};
    fs::path game;
    fs::path config;
    fs::path copy;
};

TEST_F(PlayerRunTest, RootsFolderWithoutFileSavesTheCopyInPrivateFolders) {
    EXPECT_EQ(Save(), 0);
    EXPECT_TRUE(EntryNames(game).empty());
    EXPECT_EQ(ReadBytes(copy), kNewSettingsSaved);
    EXPECT_EQ(OwnerOf(copy), player.uid);
    for (fs::path made = copy.parent_path(); made != config; made = made.parent_path()) {
        EXPECT_EQ(ModeOf(made), 0700u) << made;
        EXPECT_EQ(OwnerOf(made), player.uid) << made;
    }
    EXPECT_EQ(EntryNames(copy.parent_path()), std::set<std::string>{"launcher.ini"});
    EXPECT_EQ(NameAPlayerLoads(), "New Server");
}

TEST_F(PlayerRunTest, ShippedFileIsReadUntilTheCopyExistsAndNeverTouched) {
    WriteBytes(game / "launcher.ini", kShipped);
    EXPECT_EQ(NameAPlayerLoads(), "Shipped Server");
    EXPECT_EQ(Save(), 0);
    EXPECT_EQ(ReadBytes(game / "launcher.ini"), kShipped);
    EXPECT_EQ(ReadBytes(copy), kNewSettingsSaved);
    EXPECT_EQ(NameAPlayerLoads(), "New Server");
    // Saves go on to the copy; deleting it goes back to the game folder's file.
    EXPECT_EQ(Save(), 0);
    EXPECT_EQ(EntryNames(game), std::set<std::string>{"launcher.ini"});
    fs::remove(copy);
    EXPECT_EQ(NameAPlayerLoads(), "Shipped Server");
}

// A copy, once there, takes the saves even where the game folder's file could be written.
TEST_F(PlayerRunTest, ExistingCopyTakesTheSaveOverAWritableFile) {
    WriteBytes(game / "launcher.ini", kShipped);
    ASSERT_EQ(::chown((game / "launcher.ini").c_str(), player.uid, player.gid), 0);
    fs::create_directories(copy.parent_path());
    WriteBytes(copy, kShipped);
    for (fs::path made = copy; made != config; made = made.parent_path()) {
        ASSERT_EQ(::chown(made.c_str(), player.uid, player.gid), 0);
    }
    EXPECT_EQ(Save(), 0);
    EXPECT_EQ(ReadBytes(copy), kNewSettingsSaved);
    EXPECT_EQ(ReadBytes(game / "launcher.ini"), kShipped);
}

// The player's own read-only file: "File access denied", no copy; writable again, it is saved.
TEST_F(PlayerRunTest, PlayersOwnReadOnlyFileIsThePlayersToMend) {
    WriteBytes(game / "launcher.ini", kShipped);
    ASSERT_EQ(::chown((game / "launcher.ini").c_str(), player.uid, player.gid), 0);
    fs::permissions(game / "launcher.ini", fs::perms::owner_read | fs::perms::others_read);
    EXPECT_EQ(Save(), 5);
    EXPECT_FALSE(fs::exists(config / "quorbel-launcher"));
    fs::permissions(game / "launcher.ini", fs::perms::owner_write, fs::perm_options::add);
    EXPECT_EQ(Save(), 0); // in place, as root's folder takes no new file
    EXPECT_EQ(ReadBytes(game / "launcher.ini"), kNewSettingsSaved);
    EXPECT_FALSE(fs::exists(config / "quorbel-launcher"));
}

// A file that the player may not even read: one of root's is left as it is, its sixth line with
// it, and the settings go to the copy, which the next run reads; the player's own is the player's
// to mend, and stays as it is with no copy made.
TEST_F(PlayerRunTest, UnreadableFileOfRootsGoesToTheCopyAndThePlayersOwnIsKept) {
    const std::string withPassword = "5\r\n0\r\n3\r\n8\r\nShipped Server\r\nhand pw\r\n";
    WriteBytes(game / "launcher.ini", withPassword);
    fs::permissions(game / "launcher.ini", fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(NameAPlayerLoads(), "load failed");
    EXPECT_EQ(Save(), 0);
    EXPECT_EQ(ReadBytes(game / "launcher.ini"), withPassword);
    EXPECT_EQ(ReadBytes(copy), kNewSettingsSaved);
    EXPECT_EQ(NameAPlayerLoads(), "New Server");

    fs::remove_all(config / "quorbel-launcher");
    ASSERT_EQ(::chown(game.c_str(), player.uid, player.gid), 0);
    ASSERT_EQ(::chown((game / "launcher.ini").c_str(), player.uid, player.gid), 0);
    fs::permissions(game / "launcher.ini", fs::perms::owner_write);
    EXPECT_EQ(Save(), 5);
    EXPECT_FALSE(fs::exists(config / "quorbel-launcher"));
    EXPECT_EQ(EntryNames(game), std::set<std::string>{"launcher.ini"});
    fs::permissions(game / "launcher.ini", fs::perms::owner_read, fs::perm_options::add);
    EXPECT_EQ(ReadBytes(game / "launcher.ini"), withPassword);
}

// A config folder that the player cannot write either: the copy's own error.
TEST_F(PlayerRunTest, CopyThatCannotBeWrittenGivesItsError) {
    fs::permissions(config, fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_EQ(Save(), 5);
    EXPECT_TRUE(EntryNames(game).empty());
    EXPECT_TRUE(EntryNames(config).empty());
}

// Folders on the copy's path that someone else made or may write (here root stands for them) are
// not the player's: what was planted there is neither read nor followed by a save, which fails
// with the game folder's own error.
struct PlantedCase {
    const char* name;
    bool configOfOthers;  // the config folder is root's and open to all
    bool foldersOfOthers; // the folders below it are root's
    fs::perms folders;    // the permissions of the folders below it
};

TEST_F(PlayerRunTest, CopyInFoldersThatOthersMayWriteIsNotUsed) {
    const fs::path home = folder / "home";
    fs::create_directory(home);
    ASSERT_EQ(::chown(home.c_str(), player.uid, player.gid), 0);
    const fs::path notes = home / "notes.txt";
    WriteBytes(notes, kShipped);
    ASSERT_EQ(::chown(notes.c_str(), player.uid, player.gid), 0);
    for (const PlantedCase& c : {
             PlantedCase{"ConfigFolderOfOthers", true, false, fs::perms::owner_all},
             PlantedCase{"CopyFoldersOfOthers", false, true, fs::perms::all},
             PlantedCase{"PlayersCopyFoldersOpenToAll", false, false, fs::perms::all},
         }) {
        SCOPED_TRACE(c.name);
        fs::remove_all(config / "quorbel-launcher");
        ASSERT_EQ(::chown(config.c_str(), c.configOfOthers ? 0 : player.uid, 0), 0);
        fs::permissions(config, c.configOfOthers ? fs::perms::all : fs::perms::owner_all);
        fs::create_directories(copy.parent_path());
        for (fs::path made = copy.parent_path(); made != config; made = made.parent_path()) {
            fs::permissions(made, c.folders);
            ASSERT_EQ(::chown(made.c_str(), c.foldersOfOthers ? 0 : player.uid, 0), 0);
        }
        fs::create_symlink(notes, copy);
        EXPECT_EQ(NameAPlayerLoads(), "(defaults)");
        EXPECT_EQ(Save(), 5);
        EXPECT_EQ(ReadBytes(notes), kShipped);
        EXPECT_TRUE(fs::is_symlink(copy));
        EXPECT_EQ(EntryNames(copy.parent_path()), std::set<std::string>{"launcher.ini"});
    }
}

// A sticky shared folder where launcher.ini is writable by all but the rename over root's file is
// refused (EPERM): the file is written in place, and the player's new file goes again.
TEST_F(PlayerRunTest, StickyFolderGetsTheFileWrittenInPlace) {
    fs::permissions(game, fs::perms::all | fs::perms::sticky_bit);
    WriteBytes(game / "launcher.ini", kShipped);
    fs::permissions(game / "launcher.ini", fs::perms::owner_read | fs::perms::owner_write |
                                               fs::perms::group_read | fs::perms::group_write |
                                               fs::perms::others_read | fs::perms::others_write);
    struct stat before {};
    ::stat((game / "launcher.ini").c_str(), &before);
    EXPECT_EQ(Save(), 0);
    EXPECT_EQ(ReadBytes(game / "launcher.ini"), kNewSettingsSaved);
    struct stat after {};
    ::stat((game / "launcher.ini").c_str(), &after);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_uid, 0u);
    EXPECT_EQ(EntryNames(game), std::set<std::string>{"launcher.ini"});
    EXPECT_FALSE(fs::exists(config / "quorbel-launcher"));
}

// A mount that this test makes and removes again.
class Mount {
public:
    Mount(const fs::path& source, const fs::path& target, bool readOnly) : target_(target) {
        mounted_ = ::mount(source.c_str(), target.c_str(), nullptr, MS_BIND, nullptr) == 0;
        error_ = mounted_ ? 0 : errno;
        if (mounted_ && readOnly &&
            ::mount(nullptr, target.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) <
                0) {
            error_ = errno;
        }
    }
    Mount(const Mount&) = delete;
    Mount& operator=(const Mount&) = delete;
    ~Mount() {
        if (mounted_) {
            ::umount2(target_.c_str(), MNT_DETACH);
        }
    }
    // Why the mount could not be made; empty when it was.
    std::string failure() const { return error_ == 0 ? "" : std::strerror(error_); }

private:
    fs::path target_;
    bool mounted_ = false;
    int error_ = 0;
};

// A read-only mount of the game folder refuses root too: the copy takes the save.
TEST_F(PlayerRunTest, ReadOnlyMountSavesTheCopy) {
    const fs::path installed = folder / "installed";
    fs::create_directory(installed);
    WriteBytes(installed / "launcher.ini", kShipped);
    fs::permissions(installed / "launcher.ini", fs::perms::all);
    const Mount mount(installed, game, true);
    if (!mount.failure().empty()) {
        GTEST_SKIP() << "this system lets no read-only mount be made here: " << mount.failure();
    }
    EXPECT_EQ(NameAPlayerLoads(), "Shipped Server");
    EXPECT_EQ(Save(), 0);
    EXPECT_EQ(ReadBytes(installed / "launcher.ini"), kShipped);
    EXPECT_EQ(ReadBytes(copy), kNewSettingsSaved);
}

// launcher.ini mounted as a single file: the rename over a mount point is refused (EBUSY), the
// file itself is written in place.
TEST_F(PlayerRunTest, FileThatIsAMountPointIsWrittenInPlace) {
    const fs::path source = folder / "mounted.ini";
    WriteBytes(source, kShipped);
    WriteBytes(game / "launcher.ini", "");
    const Mount mount(source, game / "launcher.ini", false);
    if (!mount.failure().empty()) {
        GTEST_SKIP() << "this system lets no file be mounted here: " << mount.failure();
    }
    const int code = RunInChild([&] {
        ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
        MemoryPasswordStore passwords;
        SettingsRun run;
        return ::chdir(game.c_str()) < 0
                   ? 250
                   : ErrorCodeOf([&] { SaveSettings(NewSettings(), passwords, run); });
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(ReadBytes(source), kNewSettingsSaved);
    EXPECT_EQ(EntryNames(game), std::set<std::string>{"launcher.ini"});
}
} // namespace
