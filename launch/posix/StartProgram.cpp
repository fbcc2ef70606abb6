#include "launch/StartProgram.h"

#include "launch/CommandLineSplit.h"
#include "launch/Exception.h"
#include "launch/posix/FileDescriptor.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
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

// Why a start failed, as the child reports it to the launcher through the error pipe.
struct StartFailure {
    int error = 0;
    int throughWine = 0; // the program was a Windows one, and Wine could not be started
};

[[noreturn]] void WriteFailureAndExit(int fd, int error, bool throughWine = false) {
    const StartFailure failure{error, throughWine ? 1 : 0};
    [[maybe_unused]] const auto written = ::write(fd, &failure, sizeof failure);
    ::_exit(127);
}

// The start of a Windows program through Wine, prepared before forking: the places where the
// Wine program may be, in the order tried, and its arguments (Wine's name, the Windows program's
// path, the program's own arguments).
//
// Wine is the program that the environment variable WINE names, or else `wine`. A name with a
// slash is a path; any other is looked up on PATH as execvp does (an empty entry is the current
// directory; without PATH, /bin and /usr/bin).
class WineStart {
public:
    explicit WineStart(std::vector<std::string>& arguments) {
        const char* wine = std::getenv("WINE");
        name_ = wine != nullptr && *wine != '\0' ? wine : "wine";
        if (name_.find('/') != std::string::npos) {
            candidates_.push_back(name_);
        } else {
            const char* path = std::getenv("PATH");
            const std::string folders = path != nullptr ? path : "/bin:/usr/bin";
            std::string::size_type begin = 0;
            while (true) {
                const auto end = folders.find(':', begin);
                const std::string folder = folders.substr(begin, end - begin);
                candidates_.push_back((folder.empty() ? "." : folder) + "/" + name_);
                if (end == std::string::npos) {
                    break;
                }
                begin = end + 1;
            }
        }
        argv_.push_back(name_.data());
        for (auto& argument : arguments) {
            argv_.push_back(argument.data());
        }
        argv_.push_back(nullptr);
    }
    WineStart(const WineStart&) = delete;
    WineStart& operator=(const WineStart&) = delete;

    // Executes Wine, trying each place in turn as execvp does; returns why none could be
    // executed. Async-signal-safe.
    int Execute() const {
        bool denied = false;
        for (const auto& candidate : candidates_) {
            ::execve(candidate.c_str(), argv_.data(), environ);
            switch (errno) {
            case EACCES:
                denied = true;
                break;
            case ENOENT:
            case ENOTDIR:
            case ESTALE:
            case ENODEV:
            case ETIMEDOUT:
                break;
            default:
                return errno;
            }
        }
        return denied ? EACCES : ENOENT;
    }

private:
    std::string name_;
    std::vector<std::string> candidates_;
    std::vector<char*> argv_;
};

// True when the file begins as a Windows program does, with "MZ".
bool IsWindowsProgram(const char* path) {
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        return false;
    }
    char magic[2] = {};
    ssize_t got;
    do {
        got = ::read(fd, magic, sizeof magic);
    } while (got < 0 && errno == EINTR);
    ::close(fd);
    return got == 2 && magic[0] == 'M' && magic[1] == 'Z';
}

// Runs in the intermediate child, which the launcher reaps at once. Only async-signal-safe
// calls from here on: the launcher may have other threads. When the system refuses a Windows
// program as not executable in its format (no binfmt_misc handler for it), Wine is started with
// it instead.
[[noreturn]] void StartInNewSession(char* const argv[], const WineStart& wine,
                                    const sigset_t& signalMask, int errorFd) {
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
        WriteFailureAndExit(errorFd, errno);
    }
    const pid_t program = ::fork();
    if (program < 0) {
        WriteFailureAndExit(errorFd, errno);
    }
    if (program == 0) {
        ::sigprocmask(SIG_SETMASK, &signalMask, nullptr);
        ::execve(argv[0], argv, environ);
        const int error = errno;
        if (error == ENOEXEC && IsWindowsProgram(argv[0])) {
            WriteFailureAndExit(errorFd, wine.Execute(), true);
        }
        WriteFailureAndExit(errorFd, error);
    }
    ::_exit(0);
}

[[noreturn]] void ThrowCannotStart(const std::string& program, int error,
                                   bool throughWine = false) {
    throw Exception(
        "Cannot start " + program + ": " +
        (throughWine ? "it is a Windows program, and Wine could not be started: " : "") +
        std::strerror(error));
}
} // namespace

void StartProgram(const std::string& commandLine) {
    std::vector<std::string> arguments = SplitCommandLine(commandLine);
    if (arguments.empty() || arguments.front().empty()) {
        ThrowCannotStart(commandLine, ENOENT);
    }
    // The system ends each argument at its first NUL byte, so the program would get another text
    // than the one the player sees: such a start is refused instead of cut short.
    for (const auto& argument : arguments) {
        if (argument.find('\0') != std::string::npos) {
            ThrowCannotStart(arguments.front(), EINVAL);
        }
    }
    std::vector<char*> argv;
    for (auto& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    const WineStart wine(arguments);

    // The program's exec closes the write end (close-on-exec); a failed start writes why.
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
            StartInNewSession(argv.data(), wine, blocked.saved(), writeEnd.get());
        }
    }
    if (intermediate < 0) {
        ThrowCannotStart(arguments.front(), errno);
    }
    writeEnd.reset();

    StartFailure failure;
    ssize_t got;
    do {
        got = ::read(readEnd.get(), &failure, sizeof failure);
    } while (got < 0 && errno == EINTR);
    while (::waitpid(intermediate, nullptr, 0) < 0 && errno == EINTR) {
    }
    if (got == static_cast<ssize_t>(sizeof failure)) {
        ThrowCannotStart(arguments.front(), failure.error, failure.throughWine != 0);
    }
}
