#pragma once

// Small helpers for tests that look at real files: whole contents as bytes, folder listings.

#include <filesystem>
#include <set>
#include <string>

std::string ReadBytes(const std::filesystem::path& file);
void WriteBytes(const std::filesystem::path& file, const std::string& bytes);

// The names of the entries of a folder, hidden ones included.
std::set<std::string> EntryNames(const std::filesystem::path& folder);
