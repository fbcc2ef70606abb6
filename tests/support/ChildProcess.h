#pragma once

// Runs test code in a forked child, for failures that need a process of their own: resource
// limits, another user, a lock held by another program.

#include <functional>
#include <optional>
#include <sys/types.h>

// Runs `body` in a forked child and gives the child's exit code: body's result, or 128 + the
// signal that ended it. The child leaves with _exit, so nothing of the test runs twice.
int RunInChild(const std::function<int()>& body);

// The user whom RunAsOtherUser runs as: `nobody` when the tests run as root, else the current
// user. Empty when the tests run as root and there is no such user.
struct UserIds {
    uid_t uid;
    gid_t gid;
};
std::optional<UserIds> OtherUser();

// As RunInChild, but the child first drops root for OtherUser() (and all supplementary groups),
// so that permission checks apply to it.
int RunAsOtherUser(const std::function<int()>& body);

// Another process that holds an advisory lock on a file from construction until destruction.
class LockHolder {
public:
    enum class Kind { Flock, RecordLock };
    LockHolder(const char* file, Kind kind, bool exclusive);
    LockHolder(const LockHolder&) = delete;
    LockHolder& operator=(const LockHolder&) = delete;
    ~LockHolder();

private:
    void Release();

    pid_t child_ = -1;
    int release_ = -1; // closing it lets the child go
};
