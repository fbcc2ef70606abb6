#pragma once

// The names of the new files that a save writes beside the file it replaces, ".<name>." and a
// tail of eight letters or digits, so that what a crashed save left can be told from anything
// else in the folder.

#include <string>

// A new name for a file beside `fileName` (a name without its folder), with a random tail.
std::string NewFileName(const std::string& fileName);

// Whether `entry` (a name without its folder) is a name that NewFileName gives for `fileName`.
bool IsNewFileName(const std::string& entry, const std::string& fileName);
