#pragma once

// Paths on Windows. The launcher's paths are UTF-8 texts, and every file call takes them in
// UTF-16 (the W calls), so that a folder whose name the ANSI code page lacks (C:\Users\Иван on
// code page 1252, a Japanese game folder on 1251) is reached by its own name.

#include <string>
#include <string_view>

std::wstring WideFromUtf8(std::string_view text);
std::string Utf8FromWide(std::wstring_view text);

// The full path of `path`, a relative one taken from the current folder, with "." and ".."
// resolved; empty where the system gives none.
std::wstring FullPath(const std::wstring& path);

// The path for a W file call, in UTF-16. A path that is too long for the plain form (MAX_PATH,
// less the room that CreateDirectoryW keeps for a file name) gets the long form "\\?\" of its full
// path, with its separators as backslashes and "." and ".." resolved, in which Windows takes up to
// 32,767 characters; any other path is given as it is.
std::wstring SystemPath(const std::string& path);
