/*
 * Makes a directory under a name nobody else uses, can turn it into the current one, and on
 * destruction goes back to the earlier current directory before removing the tree. Construction
 * throws when no directory can be made; the destructor ignores errors.
 */
#include "tests/support/TemporaryDirectory.h"

#include <cstdlib>
#include <random>
#include <stdexcept>
#include <system_error>
#ifndef _WIN32
#include <unistd.h>
#endif

TemporaryDirectory::TemporaryDirectory() {
#ifdef _WIN32
    std::random_device random;
    for (int attempt = 0; attempt < 100 && path_.empty(); ++attempt) {
        const auto candidate =
            std::filesystem::temp_directory_path() / ("quorbel-test-" + std::to_string(random()));
        // False means that the name is already taken, so a directory from elsewhere is never
        // adopted and the next random number is tried.
        if (std::filesystem::create_directory(candidate)) {
            path_ = candidate;
        }
    }
    if (path_.empty()) {
        throw std::runtime_error("cannot create a temporary directory");
    }
#else
    std::string pattern = (std::filesystem::temp_directory_path() / "quorbel-test-XXXXXX").string();
    // mkdtemp replaces the X's in place, so pattern then holds the real name.
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot create a temporary directory");
    }
    path_ = pattern;
#endif
}

TemporaryDirectory::~TemporaryDirectory() {
    std::error_code ignored;
    // Empty unless WorkingIn ran. Leaving comes first because Windows does not remove a current
    // directory.
    if (!previous_.empty()) {
        std::filesystem::current_path(previous_, ignored);
    }
    // Give back write permission that a test took away, so that everything can be removed.
    for (auto it = std::filesystem::recursive_directory_iterator(path_, ignored);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ignored)) {
#ifdef _WIN32
        // Windows removes no read-only file.
        const bool writable = !it->is_symlink(ignored);
#else
        const bool writable = it->is_directory(ignored) && !it->is_symlink(ignored);
#endif
        if (writable) {
            // Must precede the increment, which opens this directory to descend into it. Symlinks
            // are left out since permissions would follow them to their target.
            std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, ignored);
        }
    }
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(path_, ignored);
}

void TemporaryDirectory::WorkingIn() {
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(path_);
}
