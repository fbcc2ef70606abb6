/*
 * Names this platform's password store with a string literal, never freed.
 */
#include "launch/PasswordStoreName.h"

const char* PasswordStoreName() {
    return "the keyring";
}
