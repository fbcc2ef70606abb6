#include "launch/posix/PlantedFolderFacts.h"

#include "launch/PlantedFolder.h"

#include <cerrno>
#include <grp.h>
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace {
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
} // namespace

bool OthersMayPlantInFolder(const struct stat& folder) {
    FolderFacts facts;
    facts.owner = folder.st_uid;
    facts.mode = folder.st_mode & 07777;
    if ((folder.st_mode & S_IWGRP) != 0) {
        facts.groupMembers = GroupMembers(folder.st_gid);
    }
    return OthersMayPlantIn(facts, ::geteuid());
}

FolderAndName SplitFolder(const std::string& name) {
    const auto slash = name.find_last_of('/');
    if (slash == std::string::npos) {
        return {".", name};
    }
    return {slash == 0 ? "/" : name.substr(0, slash), name.substr(slash + 1)};
}

EInOutError PlantedLinkError() {
    return EInOutError(EInOutError::kAccessDenied).CausedBy(ELOOP);
}
