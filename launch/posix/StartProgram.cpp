#include "launch/StartProgram.h"

#include "launch/CommandLineSplit.h"
#include "launch/Exception.h"
#include "launch/posix/FileDescriptor.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {
// Blocks every signal of the calling thread until it leaves scope, so that no handler of the
// launcher runs in a forked child.
class AllSignalsBlocked {
public:
    AllSignalsBlocked() {
        sigset_t all;
        sigfillset(&all);
        pthread_sigmask(SIG_SETMASK, &all, &saved_);
    }
    AllSignalsBlocked(const AllSignalsBlocked&) = delete;
    AllSignalsBlocked& operator=(const AllSignalsBlocked&) = delete;
    ~AllSignalsBlocked() { pthread_sigmask(SIG_SETMASK, &saved_, nullptr); }
    const sigset_t& saved() const { return saved_; }

private:
    sigset_t saved_;
};

void WriteErrorAndExit(int fd, int error) {
    [[maybe_unused]] const auto written = ::write(fd, &error, sizeof error);
    ::_exit(127);
}

// Runs in the intermediate child, which the launcher reaps at once. Only async-signal-safe
// calls from here on: the launcher may have other threads.
[[noreturn]] void StartInNewSession(char* const argv[], const sigset_t& signalMask, int errorFd) {
    for (int sig = 1; sig < NSIG; ++sig) {
        struct sigaction action {};
        if (::sigaction(sig, nullptr, &action) == 0 && action.sa_handler != SIG_IGN &&
            action.sa_handler != SIG_DFL) {
            action = {};
            action.sa_handler = SIG_DFL;
            ::sigaction(sig, &action, nullptr);
        }
    }
    if (::setsid() < 0) {
        WriteErrorAndExit(errorFd, errno);
    }
    const pid_t program = ::fork();
    if (program < 0) {
        WriteErrorAndExit(errorFd, errno);
    }
    if (program == 0) {
        ::sigprocmask(SIG_SETMASK, &signalMask, nullptr);
        ::execve(argv[0], argv, environ);
        WriteErrorAndExit(errorFd, errno);
    }
    ::_exit(0);
}

[[noreturn]] void ThrowCannotStart(const std::string& program, int error) {
    throw Exception("Cannot start " + program + ": " + std::strerror(error));
}
} // namespace

void StartProgram(const std::string& commandLine) {
    std::vector<std::string> arguments = SplitCommandLine(commandLine);
    if (arguments.empty() || arguments.front().empty()) {
        ThrowCannotStart(commandLine, ENOENT);
    }
    std::vector<char*> argv;
    for (auto& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);

    // The program's exec closes the write end (close-on-exec); a failed start writes errno.
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) < 0) {
        ThrowCannotStart(arguments.front(), errno);
    }
    FileDescriptor readEnd(fds[0]);
    FileDescriptor writeEnd(fds[1]);

    pid_t intermediate;
    {
        AllSignalsBlocked blocked;
        intermediate = ::fork();
        if (intermediate == 0) {
            StartInNewSession(argv.data(), blocked.saved(), writeEnd.get());
        }
    }
    if (intermediate < 0) {
        ThrowCannotStart(arguments.front(), errno);
    }
    writeEnd.reset();

    int error = 0;
    ssize_t got;
    do {
        got = ::read(readEnd.get(), &error, sizeof error);
    } while (got < 0 && errno == EINTR);
    while (::waitpid(intermediate, nullptr, 0) < 0 && errno == EINTR) {
    }
    if (got == static_cast<ssize_t>(sizeof error)) {
        ThrowCannotStart(arguments.front(), error);
    }
}
