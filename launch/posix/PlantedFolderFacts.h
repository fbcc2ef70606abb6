#pragma once

// The system's facts for the planted-folder rule (see launch/PlantedFolder.h), and the files that
// it keeps a save or a load from following.

#include "launch/EInOutError.h"
#include "launch/PlantedFolder.h"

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

// The folder part of `name` ("." for a name without one) and the name within it.
struct FolderAndName {
    std::string folder;
    std::string name;
};
FolderAndName SplitFolder(const std::string& name);

// The error of a symbolic link that is not followed because others could have planted it: "File
// access denied", with ELOOP as the system's error.
EInOutError PlantedLinkError();
