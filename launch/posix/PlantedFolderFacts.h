#pragma once

// The system's facts for the planted-folder rule (see launch/PlantedFolder.h), and the files that
// it keeps a save or a load from following.

#include "launch/EInOutError.h"
#include "launch/PlantedFolder.h"
#include "launch/posix/FileDescriptor.h"

#include <string>
#include <sys/stat.h>

// The facts of the folder at `path`, whose status is `folder`: the group's members come from the
// system's account and group databases, the accounts named by an ACL from the folder's access
// ACL (both only where the group's bits let write).
FolderFacts FolderFactsOf(const std::string& path, const struct stat& folder);

// The same facts of the open file `file`, whose status is `status`, its ACL read from the file
// as opened.
FolderFacts OpenFileFacts(int file, const struct stat& status);

// True when someone other than the player (the effective user) or root may write the folder at
// `path`, whose status is `folder` (see OthersMayPlantIn). The group's members come from the
// system's account and group databases, the accounts named by an ACL from the folder's access
// ACL.
bool OthersMayPlantInFolder(const std::string& path, const struct stat& folder);

// The folder of a name, opened (O_PATH) so that the name is looked up in the folder as it was
// opened, whatever its path has become since, with its facts and whether others could have
// planted a name in it (see OthersMayPlantIn).
struct OpenedFolder {
    FileDescriptor folder; // not open when the folder could not be opened or looked at
    int error = 0;         // the errno of that failure
    std::string path;      // the folder part of the name ("." for a name without one)
    std::string name;      // the name within the folder
    FolderFacts facts;
    bool othersMayPlant = false;
};
OpenedFolder OpenFolderOf(const std::string& name);

// What another user's folder of the name counts as: planted, for a save that would replace it, or
// no file, for a load that takes a folder of that name for no file.
enum class OthersFolder { Planted, NoFile };

// True when the name whose own status (its link not followed) is `named`, in a folder where
// others could have planted it, is planted there: a symbolic link, or another user's name that is
// no regular file (a FIFO, a device, a socket, and a folder as `folder` says).
bool IsPlantedName(const struct stat& named, OthersFolder folder);

// The error of a symbolic link that is not followed because others could have planted it: "File
// access denied", with ELOOP as the system's error.
EInOutError PlantedLinkError();
