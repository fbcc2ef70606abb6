// Links planted by another user: the rule of who could have put a name into a folder, and whole
// runs of two players who share a game folder through a group, as users who are not root.

#include "launch/PlantedFolder.h"
#include "launch/SettingsFile.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/ErrorCode.h"
#include "tests/support/Files.h"
#include "tests/support/MemoryPasswordStore.h"
#include "tests/support/TemporaryDirectory.h"

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {
// --- The rule ---------------------------------------------------------------------------------

constexpr std::uint32_t kPlayer = 1000;
constexpr std::uint32_t kOther = 1001;
constexpr std::uint32_t kRoot = 0;
constexpr std::uint32_t kUnknown = FolderFacts::kUnknownAccount;

struct PlantCase {
    const char* name;
    std::uint32_t owner;
    std::uint32_t mode;
    std::vector<std::uint32_t> groupMembers;
    bool othersMayPlant;
    std::vector<std::uint32_t> aclWriters = {};
};

void PrintTo(const PlantCase& c, std::ostream* out) {
    *out << c.name;
}

class PlantedFolderTest : public testing::TestWithParam<PlantCase> {};

TEST_P(PlantedFolderTest, OthersMayPlantWhereAnyoneButThePlayerOrRootMayWrite) {
    const PlantCase& c = GetParam();
    FolderFacts folder;
    folder.owner = c.owner;
    folder.mode = c.mode;
    folder.groupMembers = c.groupMembers;
    folder.aclWriters = c.aclWriters;
    EXPECT_EQ(OthersMayPlantIn(folder, kPlayer), c.othersMayPlant);
}

INSTANTIATE_TEST_SUITE_P(
    Folders, PlantedFolderTest,
    testing::Values(
        PlantCase{"PlayersOwn", kPlayer, 0755, {kPlayer, kOther}, false},
        PlantCase{"PlayersPrivate", kPlayer, 0700, {}, false},
        PlantCase{"RootsInstalledGame", kRoot, 0755, {kOther}, false},
        PlantCase{"UserPrivateGroupMayWrite", kPlayer, 0775, {kPlayer}, false},
        PlantCase{"UserPrivateGroupWithRootListed", kPlayer, 02775, {kPlayer, kRoot}, false},
        PlantCase{"GroupOfNobodyMayWrite", kPlayer, 0775, {}, false},
        PlantCase{"SharedGroupMayWrite", kRoot, 02775, {kPlayer, kOther}, true},
        PlantCase{"PlayersOwnSharedGroupMayWrite", kPlayer, 0770, {kOther}, true},
        PlantCase{"GroupListsAnUnknownAccount", kPlayer, 0775, {kPlayer, kUnknown}, true},
        PlantCase{"SharedGroupMayOnlyRead", kRoot, 0755, {kPlayer, kOther}, false},
        PlantCase{"AnyoneMayWrite", kPlayer, 0777, {}, true},
        PlantCase{"AnyoneMayWriteStickyAsTmp", kRoot, 01777, {}, true},
        PlantCase{"OwnedByAnotherUser", kOther, 0755, {}, true},
        PlantCase{"OwnedByAnotherUserReadOnly", kOther, 0555, {}, true},
        PlantCase{"AclLetsAnotherUserWrite", kRoot, 0775, {kRoot}, true, {kPlayer, kOther}},
        PlantCase{"AclLetsThePlayerAndRootWrite", kRoot, 0775, {kRoot}, false, {kPlayer, kRoot}},
        PlantCase{"AclNamesAnUnknownAccount", kPlayer, 0775, {kPlayer}, true, {kUnknown}}),
    [](const testing::TestParamInfo<PlantCase>& info) { return info.param.name; });

// Who could have written launcher.ini's sixth line, from the facts of its folder and of the file
// itself: only where nobody but the player or root could have, is it taken as the password.
struct WriterCase {
    const char* name;
    FolderFacts folder;
    FolderFacts file;
    bool taken;
};

void PrintTo(const WriterCase& c, std::ostream* out) {
    *out << c.name;
}

class SixthLineWriterTest : public testing::TestWithParam<WriterCase> {};

TEST_P(SixthLineWriterTest, TakenOnlyWhereNobodyElseCouldHaveWrittenIt) {
    const WriterCase& c = GetParam();
    EXPECT_EQ(!OthersMayHaveWritten(c.folder, c.file, kPlayer), c.taken);
}

const FolderFacts kPrivateFolder{kPlayer, 0700, {}, {}};
const FolderFacts kSharedFolder{kRoot, 02775, {kPlayer, kOther}, {}};

INSTANTIATE_TEST_SUITE_P(
    Writers, SixthLineWriterTest,
    testing::Values(
        WriterCase{"PlayersFileInPrivateFolder", kPrivateFolder, {kPlayer, 0644, {}, {}}, true},
        WriterCase{
            "PlayersFileOfUserPrivateGroup", kPrivateFolder, {kPlayer, 0664, {kPlayer}, {}}, true},
        WriterCase{"RootsFileInPlayersFolder", kPrivateFolder, {kRoot, 0644, {}, {}}, true},
        WriterCase{"SharedGroupMayOnlyReadFile",
                   kPrivateFolder,
                   {kPlayer, 0644, {kPlayer, kOther}, {}},
                   true},
        WriterCase{"PlayersFileInSharedFolder", kSharedFolder, {kPlayer, 0644, {}, {}}, false},
        WriterCase{"OtherPlayersFileInSharedFolder", kSharedFolder, {kOther, 0664, {}, {}}, false},
        WriterCase{
            "OtherPlayersFileInPlayersFolder", kPrivateFolder, {kOther, 0644, {}, {}}, false},
        WriterCase{"SharedGroupMayWriteFile",
                   kPrivateFolder,
                   {kPlayer, 0664, {kPlayer, kOther}, {}},
                   false},
        WriterCase{"AnyoneMayWriteFile", kPrivateFolder, {kPlayer, 0666, {}, {}}, false},
        WriterCase{"AclLetsAnotherUserWriteFile",
                   kPrivateFolder,
                   {kPlayer, 0664, {kPlayer}, {kOther}},
                   false},
        WriterCase{
            "AnyoneMayWriteFolder", {kPlayer, 0777, {}, {}}, {kPlayer, 0644, {}, {}}, false}),
    [](const testing::TestParamInfo<WriterCase>& info) { return info.param.name; });

// --- Two players in one group ------------------------------------------------------------------

// Runs a program and gives its exit code; nothing passes through a shell.
int RunProgram(std::vector<std::string> arguments) {
    return RunInChild([&] {
        std::vector<char*> argv;
        for (std::string& argument : arguments) {
            argv.push_back(argument.data());
        }
        argv.push_back(nullptr);
        const int quiet = ::open("/dev/null", O_WRONLY);
        ::dup2(quiet, 1);
        ::dup2(quiet, 2);
        ::execvp(argv[0], argv.data());
        return 127;
    });
}

struct Account {
    std::string name;
    uid_t uid = 0;
    gid_t gid = 0; // the user-private group
};

// A group and two users in it, each with a user-private group, made for the test and removed
// after it.
class ThrowawayAccounts {
public:
    ThrowawayAccounts() {
        const std::string tag = std::to_string(::getpid());
        group_ = "qbshare" + tag;
        if (RunProgram({"groupadd", group_}) != 0) {
            group_.clear();
            return;
        }
        for (const char* who : {"qbvictim", "qbother"}) {
            const std::string name = who + tag;
            if (RunProgram({"useradd", "-M", "-U", "-G", group_, "-d", "/nonexistent", "-s",
                            "/usr/sbin/nologin", name}) != 0) {
                return;
            }
            made_.push_back(name);
        }
        ready_ = true;
    }
    ThrowawayAccounts(const ThrowawayAccounts&) = delete;
    ThrowawayAccounts& operator=(const ThrowawayAccounts&) = delete;
    ~ThrowawayAccounts() {
        for (const std::string& name : made_) {
            RunProgram({"userdel", name});
        }
        if (!group_.empty()) {
            RunProgram({"groupdel", group_});
        }
    }

    bool ready() const { return ready_; }
    gid_t shared() const { return ::getgrnam(group_.c_str())->gr_gid; }
    Account victim() const { return Find(made_[0]); }
    Account other() const { return Find(made_[1]); }

private:
    static Account Find(const std::string& name) {
        const passwd* entry = ::getpwnam(name.c_str());
        return entry == nullptr ? Account{} : Account{name, entry->pw_uid, entry->pw_gid};
    }

    std::string group_;
    std::vector<std::string> made_;
    bool ready_ = false;
};

class TwoPlayersTest : public testing::Test {
protected:
    void SetUp() override {
        if (::geteuid() != 0) {
            GTEST_SKIP() << "needs root to make the players and their group";
        }
        if (!accounts.ready()) {
            GTEST_SKIP() << "the system made no throwaway accounts";
        }
        victim = accounts.victim();
        other = accounts.other();
        fs::permissions(folder.path(), fs::perms::owner_all | fs::perms::group_read |
                                           fs::perms::group_exec | fs::perms::others_read |
                                           fs::perms::others_exec);
        game = folder / "game";
        fs::create_directory(game);
        ASSERT_EQ(::chown(game.c_str(), 0, accounts.shared()), 0);
        ASSERT_EQ(::chmod(game.c_str(), 02775), 0);
        home = folder / "victim";
        fs::create_directories(home / ".config");
        bashrc = home / ".bashrc";
        WriteBytes(bashrc, kBashrc);
        for (const fs::path& path : {home, home / ".config", bashrc}) {
            ASSERT_EQ(::chown(path.c_str(), victim.uid, victim.gid), 0);
        }
        ASSERT_EQ(::chmod(home.c_str(), 0700), 0);
        copy = home / ".config" / "quorbel-launcher" / fs::canonical(game).relative_path() /
               "launcher.ini";
    }

    // Runs `body` in a child as `player`, a member of the shared group, in the game folder, with
    // the umask of a system of user-private groups.
    int As(const Account& player, const std::function<int()>& body) {
        return RunInChild([&] { return BecomeAndRun(player, body); });
    }
    int BecomeAndRun(const Account& player, const std::function<int()>& body) {
        const gid_t shared = accounts.shared();
        if (::setgroups(1, &shared) < 0 || ::setgid(player.gid) < 0 || ::setuid(player.uid) < 0) {
            return 253;
        }
        ::umask(002);
        ::setenv("HOME", home.c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (home / ".config").c_str(), 1);
        return ::chdir(game.c_str()) < 0 ? 252 : body();
    }

    // Saves the settings with that server name as `player`, after a load: the save's error
    // number, 100 more when the load failed.
    int LoadAndSave(const Account& player, const std::string& name) {
        return As(player, [&] {
            MemoryPasswordStore passwords;
            SettingsRun run;
            LaunchSettings settings;
            const int loaded = ErrorCodeOf([&] { LoadSettings(settings, passwords, run); });
            settings.serverName = name;
            const int saved = ErrorCodeOf([&] { SaveSettings(settings, passwords, run); });
            return (loaded != 0 ? 100 : 0) + saved;
        });
    }

    // The server name that a load as `player` gives, or "load failed: <error number>".
    std::string NameLoaded(const Account& player) {
        int ends[2];
        if (::pipe(ends) < 0) {
            return "no pipe";
        }
        const int code = As(player, [&] {
            ::close(ends[0]);
            MemoryPasswordStore passwords;
            SettingsRun run;
            LaunchSettings settings;
            const int error = ErrorCodeOf([&] { LoadSettings(settings, passwords, run); });
            const std::string said =
                error == 0 ? settings.serverName : "load failed: " + std::to_string(error);
            return ::write(ends[1], said.data(), said.size()) < 0 ? 1 : 0;
        });
        ::close(ends[1]);
        std::string said;
        char buffer[256];
        for (ssize_t got; (got = ::read(ends[0], buffer, sizeof buffer)) > 0;) {
            said.append(buffer, static_cast<std::size_t>(got));
        }
        ::close(ends[0]);
        return code == 0 ? said : "child failed";
    }

    void Plant() {
        ASSERT_EQ(As(other,
                     [&] {
                         fs::remove("launcher.ini");
                         fs::create_symlink(bashrc, "launcher.ini");
                         return 0;
                     }),
                  0);
    }

    const std::string kBashrc = "# the victim's own\n";
    ThrowawayAccounts accounts;
    TemporaryDirectory folder;
    Account victim;
    Account other;
    fs::path game;
    fs::path home;
    fs::path bashrc;
    fs::path copy;
};

// The other player swaps launcher.ini for a link to the victim's ~/.bashrc while the victim's
// window is open (between the load and the close): the close writes nothing there, and the
// settings go to the victim's own copy, which the next run reads.
TEST_F(TwoPlayersTest, LinkPlantedWhileTheWindowIsOpenIsNotFollowed) {
    ASSERT_EQ(LoadAndSave(other, "Shared Server"), 0); // a regular, shared launcher.ini
    int loaded[2];
    int planted[2];
    ASSERT_EQ(::pipe(loaded), 0);
    ASSERT_EQ(::pipe(planted), 0);
    const pid_t window = ::fork();
    ASSERT_GE(window, 0);
    if (window == 0) {
        const int code = BecomeAndRun(victim, [&] {
            MemoryPasswordStore passwords;
            SettingsRun run;
            LaunchSettings settings;
            LoadSettings(settings, passwords, run);
            if (settings.serverName != "Shared Server") {
                return 1;
            }
            char signal = 'l';
            if (::write(loaded[1], &signal, 1) != 1 || ::read(planted[0], &signal, 1) != 1) {
                return 2;
            }
            settings.serverName = "Victim Server";
            return ErrorCodeOf([&] { SaveSettings(settings, passwords, run); });
        });
        ::_exit(code);
    }
    char signal = 0;
    ASSERT_EQ(::read(loaded[0], &signal, 1), 1);
    Plant();
    ASSERT_EQ(::write(planted[1], &signal, 1), 1);
    int status = 0;
    ASSERT_EQ(::waitpid(window, &status, 0), window);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;

    EXPECT_EQ(ReadBytes(bashrc), kBashrc);
    EXPECT_TRUE(fs::is_symlink(game / "launcher.ini"));
    EXPECT_EQ(ReadBytes(copy), "2\r\n1\r\n2\r\n4\r\nVictim Server\r\n\r\n");
    EXPECT_EQ(NameLoaded(victim), "Victim Server");
}

// What the other player puts in place of launcher.ini that is no regular file (a FIFO, a folder)
// is nothing that the victim could mend: as with a link, the close saves the victim's own copy,
// which the next run reads, instead of failing at every close until the settings are lost.
TEST_F(TwoPlayersTest, OtherKindsOfFilePlantedInPlaceOfTheFileGetTheCopy) {
    for (const bool fifo : {true, false}) {
        SCOPED_TRACE(fifo ? "FIFO" : "folder");
        fs::remove_all(home / ".config" / "quorbel-launcher");
        fs::remove_all(game / "launcher.ini");
        ASSERT_EQ(LoadAndSave(other, "Shared Server"), 0);
        ASSERT_EQ(As(other,
                     [&] {
                         fs::remove("launcher.ini");
                         return fifo ? ::mkfifo("launcher.ini", 0644)
                                     : ::mkdir("launcher.ini", 0755);
                     }),
                  0);
        EXPECT_EQ(LoadAndSave(victim, "Victim Server"), fifo ? 100 : 0);
        EXPECT_EQ(ReadBytes(copy), "2\r\n1\r\n2\r\n4\r\nVictim Server\r\n\r\n");
        EXPECT_EQ(NameLoaded(victim), "Victim Server");
    }
}

// A link that was there before the start is not read either (the box says "File access denied"
// and the window shows the defaults); the close saves the copy. So also in a folder that anyone
// may write, sticky or not.
TEST_F(TwoPlayersTest, LinkPlantedBeforeTheStartIsNeitherReadNorWritten) {
    for (const mode_t mode : {02775, 01777, 0777}) {
        SCOPED_TRACE(mode);
        fs::remove_all(home / ".config" / "quorbel-launcher");
        ASSERT_EQ(::chmod(game.c_str(), mode), 0);
        Plant();
        EXPECT_EQ(NameLoaded(victim), "load failed: 5");
        EXPECT_EQ(LoadAndSave(victim, "Victim Server"), 100);
        EXPECT_EQ(ReadBytes(bashrc), kBashrc);
        EXPECT_TRUE(fs::is_symlink(game / "launcher.ini"));
        EXPECT_EQ(NameLoaded(victim), "Victim Server");
    }
}

// Two players who share the folder through its group share its launcher.ini: each save is read
// by the other, and no copy is made.
TEST_F(TwoPlayersTest, RegularFileInTheSharedFolderStaysShared) {
    EXPECT_EQ(LoadAndSave(victim, "Victim Server"), 0);
    EXPECT_EQ(NameLoaded(other), "Victim Server");
    EXPECT_EQ(LoadAndSave(other, "Other Server"), 0);
    EXPECT_EQ(NameLoaded(victim), "Other Server");
    EXPECT_EQ(LoadAndSave(victim, "Victim Again"), 0);
    EXPECT_EQ(NameLoaded(other), "Victim Again");
    EXPECT_FALSE(fs::exists(home / ".config" / "quorbel-launcher"));
}

// The other player writes a sixth line into the shared launcher.ini: the victim's open and
// close takes it for no password (the victim's kept one is shown, and stays kept) and leaves it
// in the file as it is. So also for a sixth line of the victim's own in that shared file, which
// the other player could have written as well.
TEST_F(TwoPlayersTest, SixthLineThatOthersCouldHaveWrittenIsNoPassword) {
    for (const bool byOther : {true, false}) {
        SCOPED_TRACE(byOther ? "written by the other player" : "written by the victim");
        fs::remove(game / "launcher.ini");
        ASSERT_EQ(LoadAndSave(byOther ? other : victim, "Shared Server"), 0);
        ASSERT_EQ(As(byOther ? other : victim,
                     [&] {
                         WriteBytes("launcher.ini",
                                    "2\r\n1\r\n2\r\n4\r\nShared Server\r\nattacker\r\n");
                         return 0;
                     }),
                  0);
        // 1: the password shown; 2: the close failed; 3: the store changed.
        EXPECT_EQ(As(victim,
                     [&] {
                         MemoryPasswordStore passwords("victim secret");
                         SettingsRun run;
                         LaunchSettings settings;
                         LoadSettings(settings, passwords, run);
                         if (settings.serverPassword != "victim secret") {
                             return 1;
                         }
                         if (ErrorCodeOf([&] { SaveSettings(settings, passwords, run); }) != 0) {
                             return 2;
                         }
                         return passwords.kept() == "victim secret" && passwords.stores() == 0 ? 0
                                                                                               : 3;
                     }),
                  0);
        EXPECT_EQ(ReadBytes(game / "launcher.ini"),
                  "2\r\n1\r\n2\r\n4\r\nShared Server\r\nattacker\r\n");
        EXPECT_FALSE(fs::exists(home / ".config" / "quorbel-launcher"));
    }
}

// The copy of a game folder that the player may not write: a config folder that the shared
// group may write is no place for it (the other player could plant a link there), a config folder
// of the player's user-private group is.
TEST_F(TwoPlayersTest, CopyIsNotKeptBelowAFolderTheGroupMayWrite) {
    ASSERT_EQ(::chmod(game.c_str(), 0755), 0);
    const fs::path config = home / ".config";
    ASSERT_EQ(::chown(config.c_str(), victim.uid, accounts.shared()), 0);
    ASSERT_EQ(::chmod(config.c_str(), 02775), 0);
    ASSERT_EQ(::chmod(home.c_str(), 0755), 0);
    // The victim's own folders, which take the shared group from the config folder.
    ASSERT_EQ(As(victim,
                 [&] {
                     fs::create_directories(copy.parent_path());
                     return 0;
                 }),
              0);
    ASSERT_EQ(As(other,
                 [&] {
                     fs::create_symlink(bashrc, copy);
                     return 0;
                 }),
              0);
    EXPECT_EQ(LoadAndSave(victim, "Victim Server"), 5);
    EXPECT_EQ(ReadBytes(bashrc), kBashrc);

    fs::remove_all(config / "quorbel-launcher");
    ASSERT_EQ(::chown(config.c_str(), victim.uid, victim.gid), 0);
    ASSERT_EQ(::chmod(config.c_str(), 0775), 0);
    EXPECT_EQ(LoadAndSave(victim, "Victim Server"), 0);
    EXPECT_EQ(NameLoaded(victim), "Victim Server");
    EXPECT_EQ(ReadBytes(bashrc), kBashrc);
}
// A game folder of root's, 0755 to its owner and group, that an access ACL lets both players
// write (by name, or through a named group): the other player's link is neither read nor
// written through, as in a folder that the shared group owns.
TEST_F(TwoPlayersTest, LinkInAFolderThatAnAclLetsOthersWriteIsNotFollowed) {
    ASSERT_EQ(::chown(game.c_str(), 0, 0), 0);
    struct AclCase {
        const char* name;
        std::vector<std::pair<std::uint16_t, std::uint32_t>> writers; // ACL tag, account
    };
    constexpr std::uint16_t kAclUser = 0x02;
    constexpr std::uint16_t kAclGroup = 0x08;
    for (const AclCase& c :
         {AclCase{"named users", {{kAclUser, victim.uid}, {kAclUser, other.uid}}},
          AclCase{"named group", {{kAclGroup, accounts.shared()}}}}) {
        SCOPED_TRACE(c.name);
        WriteBytes(bashrc, kBashrc);
        fs::remove_all(home / ".config" / "quorbel-launcher");
        fs::remove(game / "launcher.ini");
        ASSERT_EQ(::chmod(game.c_str(), 0755), 0);
        // The raw access ACL (version 2, little-endian entries of tag, permissions, account).
        std::string acl("\x02\0\0\0", 4);
        const auto add = [&acl](std::uint16_t tag, std::uint16_t permissions, std::uint32_t id) {
            const std::uint64_t entry =
                tag | std::uint64_t{permissions} << 16 | std::uint64_t{id} << 32;
            for (int byte = 0; byte < 8; ++byte) {
                acl += static_cast<char>(entry >> (8 * byte));
            }
        };
        constexpr std::uint32_t kNoAccount = 0xFFFFFFFF;
        // The entries in the order the system requires: the owner, named users, the owning
        // group, named groups, the mask, everyone else.
        for (const std::uint16_t tag :
             {std::uint16_t{0x01}, kAclUser, std::uint16_t{0x04}, kAclGroup}) {
            if (tag == 0x01 || tag == 0x04) {
                add(tag, tag == 0x01 ? 7 : 5, kNoAccount);
            }
            for (const auto& [writerTag, id] : c.writers) {
                if (writerTag == tag) {
                    add(tag, 7, id);
                }
            }
        }
        add(0x10, 7, kNoAccount); // the mask
        add(0x20, 5, kNoAccount); // everyone else
        if (::setxattr(game.c_str(), "system.posix_acl_access", acl.data(), acl.size(), 0) < 0) {
            GTEST_SKIP() << "the file system keeps no ACLs";
        }
        Plant();
        EXPECT_EQ(NameLoaded(victim), "load failed: 5");
        EXPECT_EQ(LoadAndSave(victim, "Victim Server"), 100);
        EXPECT_EQ(ReadBytes(bashrc), kBashrc);
        EXPECT_TRUE(fs::is_symlink(game / "launcher.ini"));
        EXPECT_EQ(NameLoaded(victim), "Victim Server");
    }
}
} // namespace
