#pragma once

// Small helpers for tests that look at real files: whole contents as bytes, folder listings.

#include <filesystem>
#include <set>
#include <string>
#include <vector>

// On Windows the file is read sharing everything, deletion included, so that a file that another
// program still holds open is read all the same.
std::string ReadBytes(const std::filesystem::path& file);
// The fields of bytes that end each field with a NUL byte, as the stand-in games record a start;
// bytes after the last NUL byte are no field.
std::vector<std::string> NulEndedFields(const std::string& bytes);
void WriteBytes(const std::filesystem::path& file, const std::string& bytes);

// The names of the entries of a folder, hidden ones included.
std::set<std::string> EntryNames(const std::filesystem::path& folder);
