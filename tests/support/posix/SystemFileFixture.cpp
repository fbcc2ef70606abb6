// The Linux part of the shared settings file cases: advisory locks of both kinds, permission bits,
// XDG_CONFIG_HOME.

#include "tests/support/SystemFileFixture.h"

#include "tests/support/ChildProcess.h"

#include <cstdlib>
#include <optional>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {
// The lock is taken when hold is called, not when the case is built, and its LockHolder lives
// until the last Held goes. Only an exclusive lock makes the load fail, with 32.
HoldCase LockCase(const std::string& name, LockHolder::Kind kind, bool exclusive) {
    return {name,
            [kind, exclusive](const fs::path& file) -> Held {
                return std::make_shared<LockHolder>(file.c_str(), kind, exclusive);
            },
            exclusive ? 32 : 0};
}

// 0400 + 0200 + 0040 = 0640.
const fs::perms kKeptBits = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read;
} // namespace

std::vector<HoldCase> SystemHoldCases() {
    return {LockCase("FlockShared", LockHolder::Kind::Flock, false),
            LockCase("FlockExclusive", LockHolder::Kind::Flock, true),
            LockCase("RecordLockShared", LockHolder::Kind::RecordLock, false),
            LockCase("RecordLockExclusive", LockHolder::Kind::RecordLock, true)};
}

// Root passes every access check, so a read-only file is judged by its permission bits.
void MakeReadOnly(const fs::path& file) {
    // Replaces the whole set of bits and leaves 0440.
    fs::permissions(file, fs::perms::owner_read | fs::perms::group_read);
}

bool IsReadOnly(const fs::path& file) {
    const fs::perms write =
        fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    // One write bit of the three is enough to fail: 0440 counts as read-only, 0640 does not.
    return (fs::status(file).permissions() & write) == fs::perms::none;
}

void GiveWhatIsKept(const fs::path& file) {
    fs::permissions(file, kKeptBits);
}

bool HasWhatIsKept(const fs::path& file) {
    // Compares the whole set, so an extra bit fails as a lost one does.
    return fs::status(file).permissions() == kKeptBits;
}

void GrowSparse(const fs::path& file, std::uint64_t size) {
    fs::resize_file(file, size);
}

Held PlayerCopiesBelow(const fs::path& folder) {
    const char* const before = std::getenv("XDG_CONFIG_HOME");
    // Stays without a value when the variable was unset, which is not the same as empty. The text
    // is copied because setenv may invalidate the pointer from getenv.
    auto previous = std::make_shared<std::optional<std::string>>();
    if (before != nullptr) {
        *previous = before;
    }
    ::setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
    // The deleter frees nothing: it puts the variable back, and its own copy of previous keeps the
    // old value alive until then.
    return Held(previous.get(), [previous](void*) {
        *previous ? ::setenv("XDG_CONFIG_HOME", (*previous)->c_str(), 1)
                  : ::unsetenv("XDG_CONFIG_HOME");
    });
}
