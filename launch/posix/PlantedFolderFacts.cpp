#include "launch/posix/PlantedFolderFacts.h"

#include "launch/PlantedFolder.h"

#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <grp.h>
#include <pwd.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

namespace {
// Reads an extended attribute of a folder or file into a buffer, as getxattr does.
using AttributeReader =
    std::function<ssize_t(const char* attribute, void* buffer, std::size_t size)>;

// Every account that may have the group `group`: its listed members and the accounts whose
// primary group it is.
std::vector<std::uint32_t> GroupMembers(gid_t group) {
    std::vector<std::uint32_t> members;
    std::vector<char> buffer(65536);
    struct group entry {};
    struct group* found = nullptr;
    while (::getgrgid_r(group, &entry, buffer.data(), buffer.size(), &found) == ERANGE &&
           buffer.size() < (std::size_t{1} << 24)) {
        buffer.resize(buffer.size() * 2);
    }
    if (found != nullptr) {
        for (char** name = found->gr_mem; name != nullptr && *name != nullptr; ++name) {
            std::vector<char> accountBuffer(16384);
            passwd account{};
            passwd* known = nullptr;
            ::getpwnam_r(*name, &account, accountBuffer.data(), accountBuffer.size(), &known);
            members.push_back(known != nullptr ? known->pw_uid : FolderFacts::kUnknownAccount);
        }
    }
    ::setpwent();
    while (const passwd* account = ::getpwent()) {
        if (account->pw_gid == group) {
            members.push_back(account->pw_uid);
        }
    }
    ::endpwent();
    return members;
}

// The accounts that an access ACL lets write by name (see FolderFacts::aclWriters); for a folder
// or file whose group's permission bits, which are the ACL's mask when there is one, let write.
// `readAcl` reads the ACL's extended attribute into its buffer as getxattr does. The ACL is read as
// the system keeps it: a version number, then entries of a tag, the permissions and an account,
// little-endian. An ACL that cannot be read as such is taken to let an unknown account write.
std::vector<std::uint32_t> AclWriters(const AttributeReader& readAcl) {
    constexpr std::uint32_t kAclVersion = 2;
    constexpr std::uint16_t kNamedUser = 0x02;
    constexpr std::uint16_t kNamedGroup = 0x08;
    constexpr std::uint16_t kWrite = 0x02;
    constexpr std::size_t kHeader = 4;
    constexpr std::size_t kEntry = 8;
    std::vector<unsigned char> acl(kHeader + 64 * kEntry);
    ssize_t size = readAcl("system.posix_acl_access", acl.data(), acl.size());
    while (size < 0 && errno == ERANGE && acl.size() < (std::size_t{1} << 20)) {
        acl.resize(acl.size() * 8);
        size = readAcl("system.posix_acl_access", acl.data(), acl.size());
    }
    if (size < 0) {
        // No ACL (ENODATA), a file system without them, or a folder gone since: the permission
        // bits say it all, or the open that follows fails.
        return {};
    }
    const auto number = [&acl](std::size_t at, std::size_t bytes) {
        std::uint32_t value = 0;
        for (std::size_t byte = 0; byte < bytes; ++byte) {
            value |= std::uint32_t{acl[at + byte]} << (8 * byte);
        }
        return value;
    };
    const auto length = static_cast<std::size_t>(size);
    if (length < kHeader || (length - kHeader) % kEntry != 0 || number(0, 4) != kAclVersion) {
        return {FolderFacts::kUnknownAccount};
    }
    std::vector<std::uint32_t> writers;
    for (std::size_t at = kHeader; at < length; at += kEntry) {
        const std::uint32_t tag = number(at, 2);
        const bool write = (number(at + 2, 2) & kWrite) != 0;
        const std::uint32_t id = number(at + 4, 4);
        if (tag == kNamedUser && write) {
            writers.push_back(id);
        } else if (tag == kNamedGroup && write) {
            const std::vector<std::uint32_t> members = GroupMembers(id);
            writers.insert(writers.end(), members.begin(), members.end());
        }
    }
    return writers;
}

// The facts of a folder or file whose status is `status`; `readAcl` reads its access ACL (see
// AclWriters).
FolderFacts FolderOrFileFacts(const struct stat& status, const AttributeReader& readAcl) {
    FolderFacts facts;
    facts.owner = status.st_uid;
    facts.mode = status.st_mode & 07777;
    if ((status.st_mode & S_IWGRP) != 0) {
        facts.groupMembers = GroupMembers(status.st_gid);
        facts.aclWriters = AclWriters(readAcl);
    }
    return facts;
}
} // namespace

FolderFacts FolderFactsOf(const std::string& path, const struct stat& folder) {
    return FolderOrFileFacts(folder,
                             [&path](const char* attribute, void* buffer, std::size_t size) {
                                 return ::getxattr(path.c_str(), attribute, buffer, size);
                             });
}

FolderFacts OpenFileFacts(int file, const struct stat& status) {
    return FolderOrFileFacts(status, [file](const char* attribute, void* buffer, std::size_t size) {
        return ::fgetxattr(file, attribute, buffer, size);
    });
}

bool OthersMayPlantInFolder(const std::string& path, const struct stat& folder) {
    return OthersMayPlantIn(FolderFactsOf(path, folder), ::geteuid());
}

OpenedFolder OpenFolderOf(const std::string& name) {
    OpenedFolder opened;
    const auto slash = name.find_last_of('/');
    opened.path = slash == std::string::npos ? "." : (slash == 0 ? "/" : name.substr(0, slash));
    opened.name = slash == std::string::npos ? name : name.substr(slash + 1);
    opened.folder = FileDescriptor(::open(opened.path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    struct stat status {};
    if (!opened.folder || ::fstat(opened.folder.get(), &status) < 0) {
        opened.error = errno;
        opened.folder.reset();
        return opened;
    }
    opened.facts = FolderFactsOf(opened.path, status);
    opened.othersMayPlant = OthersMayPlantIn(opened.facts, ::geteuid());
    return opened;
}

bool IsPlantedName(const struct stat& named, OthersFolder folder) {
    const bool othersFolderIsNoFile = folder == OthersFolder::NoFile && S_ISDIR(named.st_mode);
    return S_ISLNK(named.st_mode) ||
           (!S_ISREG(named.st_mode) && !othersFolderIsNoFile && named.st_uid != ::geteuid());
}

EInOutError PlantedLinkError() {
    return EInOutError(EInOutError::kAccessDenied).CausedBy(ELOOP);
}
