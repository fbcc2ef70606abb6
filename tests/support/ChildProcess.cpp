/*
 * Forks children for tests. RunInChild turns the end of its child into a number, RunAsOtherUser
 * adds the dropping of root inside that child, and LockHolder keeps a child alive on a lock,
 * steering it through two pipes. Exit code 254 stands for an exception from the body and 253 for
 * root that could not be dropped.
 */
#include "tests/support/ChildProcess.h"

#include <cerrno>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <stdexcept>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
int WaitFor(pid_t child) {
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) {
            throw std::runtime_error("waitpid failed");
        }
    }
    // A child ended by SIGKILL (9) gives 137, as a shell reports it.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

[[noreturn]] void Leave(const std::function<int()>& body) {
    int code = 255;
    try {
        code = body();
    } catch (...) {
        // An exception must not unwind into the child's copy of the test runner.
        code = 254;
    }
    ::_exit(code);
}
} // namespace

int RunInChild(const std::function<int()>& body) {
    const pid_t child = ::fork();
    if (child < 0) {
        throw std::runtime_error("fork failed");
    }
    if (child == 0) {
        Leave(body);
    }
    return WaitFor(child);
}

std::optional<UserIds> OtherUser() {
    if (::geteuid() != 0) {
        return UserIds{::geteuid(), ::getegid()};
    }
    if (const passwd* nobody = ::getpwnam("nobody"); nobody && nobody->pw_uid != 0) {
        return UserIds{nobody->pw_uid, nobody->pw_gid};
    }
    return std::nullopt;
}

int RunAsOtherUser(const std::function<int()>& body) {
    const auto user = OtherUser();
    if (!user) {
        throw std::runtime_error("no user to run as");
    }
    return RunInChild([&] {
        // The groups go first: once setuid has given up root, setgroups and setgid would be
        // refused.
        if (::geteuid() == 0 &&
            (::setgroups(0, nullptr) < 0 || ::setgid(user->gid) < 0 || ::setuid(user->uid) < 0)) {
            return 253;
        }
        return body();
    });
}

LockHolder::LockHolder(const char* file, Kind kind, bool exclusive) {
    int ready[2];
    int release[2];
    if (::pipe(ready) < 0 || ::pipe(release) < 0) {
        throw std::runtime_error("pipe failed");
    }
    child_ = ::fork();
    if (child_ == 0) {
        ::close(ready[0]);
        ::close(release[1]);
        const int fd = ::open(file, O_RDWR);
        bool locked = false;
        if (kind == Kind::Flock) {
            locked = ::flock(fd, exclusive ? LOCK_EX : LOCK_SH) == 0;
        } else {
            struct flock range {};
            range.l_type = exclusive ? F_WRLCK : F_RDLCK;
            range.l_whence = SEEK_SET;
            locked = ::fcntl(fd, F_SETLKW, &range) == 0; // a classic per-process record lock
        }
        const char signal = locked ? '1' : '0';
        [[maybe_unused]] const auto written = ::write(ready[1], &signal, 1);
        char ignored;
        // Gives 0 once the parent closes its write end; the child closed its own copy above, which
        // would otherwise keep this read waiting.
        [[maybe_unused]] const auto got = ::read(release[0], &ignored, 1); // until released
        ::_exit(0);
    }
    ::close(ready[1]);
    ::close(release[0]);
    release_ = release[1];
    char signal = '0';
    // No write end is left in the parent, so a child that died early or a failed fork gives 0 here
    // instead of blocking.
    const auto got = ::read(ready[0], &signal, 1);
    ::close(ready[0]);
    if (got != 1 || signal != '1') {
        // A constructor that throws gets no destructor call, so the child is let go and reaped
        // here.
        Release();
        throw std::runtime_error("the other process could not take its lock");
    }
}

LockHolder::~LockHolder() {
    Release();
}

void LockHolder::Release() {
    if (release_ >= 0) {
        ::close(release_);
        release_ = -1;
    }
    if (child_ > 0) {
        WaitFor(child_);
        child_ = -1;
    }
}
