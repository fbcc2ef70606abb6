/*
 * Supplies the password store's name, article included, for use within sentences.
 */
#include "launch/PasswordStoreName.h"

const char* PasswordStoreName() {
    return "the Windows Credential Manager";
}
