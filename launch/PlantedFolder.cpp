/*
 * Decides from owner, permission bits, group and ACL whether an account besides the player and
 * root may write a folder or file.
 */
#include "launch/PlantedFolder.h"

#include <algorithm>

namespace {
constexpr std::uint32_t kRootAccount = 0;
constexpr std::uint32_t kGroupMayWrite = 0020;
constexpr std::uint32_t kOthersMayWrite = 0002;
} // namespace

bool OthersMayPlantIn(const FolderFacts& folder, std::uint32_t player) {
    const auto isSomeoneElse = [player](std::uint32_t account) {
        return account != player && account != kRootAccount;
    };
    if (isSomeoneElse(folder.owner) || (folder.mode & kOthersMayWrite) != 0) {
        return true;
    }
    // Group members count only when the group may write, ACL writers whatever the mode: 0775 with
    // the player as sole member and no ACL writers gives false.
    return ((folder.mode & kGroupMayWrite) != 0 &&
            std::any_of(folder.groupMembers.begin(), folder.groupMembers.end(), isSomeoneElse)) ||
           std::any_of(folder.aclWriters.begin(), folder.aclWriters.end(), isSomeoneElse);
}

bool OthersMayHaveWritten(const FolderFacts& folder, const FolderFacts& file,
                          std::uint32_t player) {
    return OthersMayPlantIn(folder, player) || OthersMayPlantIn(file, player);
}
