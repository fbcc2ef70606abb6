/*
 * Reads the handlers that the kernel lists under binfmt_misc and answers true at the first enabled
 * one for Windows programs; without that folder the loop is empty and the answer is false.
 */
#include "tests/support/SystemRunsWindowsPrograms.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

bool SystemRunsWindowsPrograms() {
    std::error_code error;
    for (const auto& entry :
         std::filesystem::directory_iterator("/proc/sys/fs/binfmt_misc", error)) {
        std::ifstream in(entry.path());
        const std::string text{std::istreambuf_iterator<char>(in), {}};
        // The kernel prints a handler's magic in hex, where "MZ" is 4d5a.
        if (text.rfind("enabled\n", 0) == 0 &&
            (text.find("\nmagic 4d5a") != std::string::npos ||
             text.find("\nextension .exe") != std::string::npos)) {
            return true;
        }
    }
    return false;
}
