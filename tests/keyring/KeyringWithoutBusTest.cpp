// The keyring's password store in a process without any session bus, and with a session bus
// that takes connections but never answers.

#include "keyring/KeyringPasswordStore.h"

#include "launch/PasswordStoreError.h"
#include "tests/support/TemporaryDirectory.h"

#include <QDBusConnection>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <initializer_list>
#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

extern char** environ;

using namespace std::chrono_literals;

namespace {
// Set in the program that the stalled bus test starts: the address of the silent bus.
constexpr char kSilentBus[] = "QUORBEL_TEST_SILENT_BUS";
// A run that takes this long has hung; a bounded one ends within seconds.
constexpr auto kRunHung = 20s;

TEST(KeyringWithoutBusTest, FetchAndStoreFail) {
    // No bus address, no bus socket in the runtime folder, no display to start a bus for.
    TemporaryDirectory runtime;
    ::setenv("XDG_RUNTIME_DIR", runtime.path().c_str(), 1);
    ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
    ::unsetenv("DISPLAY");

    // No keyring at all: the failures say so.
    KeyringPasswordStore store;
    for (const auto& [name, call] :
         std::initializer_list<std::pair<const char*, std::function<void()>>>{
             {"fetch", [&] { store.Fetch(); }},
             {"store", [&] { store.Store("pw"); }},
             {"removal", [&] { store.Store(""); }}}) {
        try {
            call();
            ADD_FAILURE() << name << " succeeded";
        } catch (const PasswordStoreError& error) {
            EXPECT_EQ(error.cause(), PasswordStoreError::Cause::Missing) << name;
        }
    }
}

// A socket that takes connections and never says a word: a session bus that has hung.
class SilentBus {
public:
    explicit SilentBus(const std::filesystem::path& path)
        : socket_(::socket(AF_UNIX, SOCK_STREAM, 0)) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        path.native().copy(address.sun_path, sizeof address.sun_path - 1);
        if (socket_ < 0 ||
            ::bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(socket_, 16) != 0)
            ADD_FAILURE() << "no socket at " << path;
    }
    SilentBus(const SilentBus&) = delete;
    SilentBus& operator=(const SilentBus&) = delete;
    ~SilentBus() { ::close(socket_); }

private:
    int socket_; // connections wait in its queue, never taken
};

// Runs this test program again for one test, with `variable` set to `value`; its exit status,
// or -1 when it had not ended after kRunHung (it is killed then).
int RunTestInNewProgram(const char* test, const char* variable, const std::string& value) {
    ::setenv(variable, value.c_str(), 1);
    const std::string filter = std::string("--gtest_filter=") + test;
    char* arguments[] = {const_cast<char*>("/proc/self/exe"), const_cast<char*>(filter.c_str()),
                         nullptr};
    pid_t child = -1;
    const int spawned =
        ::posix_spawn(&child, "/proc/self/exe", nullptr, nullptr, arguments, environ);
    ::unsetenv(variable);
    if (spawned != 0)
        return -1;
    const int ended =
        static_cast<int>(::syscall(SYS_pidfd_open, child, 0)); // readable once it ended
    pollfd wait{ended, POLLIN, 0};
    const bool done =
        ended >= 0 &&
        ::poll(&wait, 1, static_cast<int>(std::chrono::milliseconds(kRunHung).count())) == 1;
    if (!done)
        ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (ended >= 0)
        ::close(ended);
    return done && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The launcher on a hung session bus: it goes on without the keyring within the keyring's
// patience, connecting included, and the program still ends. (tests/x11/SilentBusTest.sh shows
// the same of the real program and its window.)
TEST(KeyringStalledBusTest, GivesUpAndTheProgramStillEnds) {
    TemporaryDirectory folder;
    const SilentBus bus(folder / "bus");
    EXPECT_EQ(RunTestInNewProgram("KeyringStalledBusTest.InTheNewProgram", kSilentBus,
                                  "unix:path=" + (folder / "bus").string()),
              0)
        << "the program hung or failed on a silent bus";
}

TEST(KeyringStalledBusTest, InTheNewProgram) {
    const char* address = std::getenv(kSilentBus);
    if (!address)
        GTEST_SKIP() << "run by GivesUpAndTheProgramStillEnds";
    ::setenv("DBUS_SESSION_BUS_ADDRESS", address, 1);
    KeyringPasswordStore store({200ms, 400ms});
    const auto start = std::chrono::steady_clock::now();
    store.PrepareFetch();
    try {
        store.Fetch();
        ADD_FAILURE() << "the fetch succeeded";
    } catch (const PasswordStoreError& error) {
        EXPECT_EQ(error.cause(), PasswordStoreError::Cause::Refused) << "a bus is there, silent";
    }
    EXPECT_THROW(store.Store("pw"), PasswordStoreError);
    // Nor does any connection of Qt's own (accessibility, themes) wait for the silent bus.
    EXPECT_FALSE(QDBusConnection::sessionBus().isConnected());
    EXPECT_LT(std::chrono::steady_clock::now() - start, kRunHung / 2);
    // Leaving main ends the program, with whatever attempt is still on the bus.
}
} // namespace
