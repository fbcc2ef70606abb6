/*
 * Makes and recognises the names of new files; both sides share Prefix, kLetters and kTailLength,
 * so they agree on the form.
 */
#include "launch/NewFileName.h"

#include <random>

namespace {
constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
constexpr std::size_t kTailLength = 8;

std::string Prefix(const std::string& fileName) {
    return "." + fileName + ".";
}
} // namespace

std::string NewFileName(const std::string& fileName) {
    static std::random_device random;
    // The bounds are inclusive and sizeof counts the closing NUL: 63 - 2 = 61 is the last of 62
    // characters.
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kLetters - 2);
    std::string name = Prefix(fileName);
    for (std::size_t i = 0; i < kTailLength; ++i) {
        name += kLetters[pick(random)];
    }
    return name;
}

bool IsNewFileName(const std::string& entry, const std::string& fileName) {
    const std::string prefix = Prefix(fileName);
    // The size test comes first, so exactly eight characters are left for the tail.
    return entry.size() == prefix.size() + kTailLength &&
           entry.compare(0, prefix.size(), prefix) == 0 &&
           entry.find_first_not_of(kLetters, prefix.size()) == std::string::npos;
}
