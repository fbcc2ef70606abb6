#pragma once

#include <cstdlib>

// True when the environment variable `name` is set to a text that is not empty.
inline bool IsSet(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}
