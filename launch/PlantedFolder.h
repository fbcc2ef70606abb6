#pragma once

// Whether someone other than the player, or root, could have put a name into a folder: a
// symbolic link planted there could turn a save of the player's onto a file of the player's own
// (a link named launcher.ini to ~/.bashrc); and whether someone else could have written a file
// (a sixth line of launcher.ini, which would be taken as the password). The facts are the
// system's (launch/posix); the rule is here. A file's facts are those of a folder.

#include <cstdint>
#include <vector>

struct FolderFacts {
    // An account that a group lists but that the system does not know.
    static constexpr std::uint32_t kUnknownAccount = 0xFFFFFFFF;

    std::uint32_t owner = 0; // the folder's owner
    std::uint32_t mode = 0;  // its permission bits, as POSIX numbers them (0775)
    // Who may have the folder's group: the accounts that it lists as members and those whose
    // primary group it is. Only asked for where the group may write the folder.
    std::vector<std::uint32_t> groupMembers;
    // The accounts that the folder's access ACL lets write by name: its named users, and the
    // members of its named groups, where the ACL's mask lets them write.
    std::vector<std::uint32_t> aclWriters;
};

// True when someone other than `player` or root may write the folder: an owner who is neither,
// everyone (the sticky bit or not: anyone may still add a name that is not there), a group
// that has a member besides them, or an account that an ACL lets write. A user-private group,
// which only the player may have, is the player alone.
bool OthersMayPlantIn(const FolderFacts& folder, std::uint32_t player);

// True when someone other than `player` or root could have written what the file whose facts are
// `file` holds, in the folder whose facts are `folder`: others may plant a file of their own in
// the folder (see OthersMayPlantIn), or may write the file itself (an owner who is neither, or
// permission bits or an ACL that let everyone, a group with a member besides them, or another
// account write it, by the same rule as for a folder).
bool OthersMayHaveWritten(const FolderFacts& folder, const FolderFacts& file, std::uint32_t player);
