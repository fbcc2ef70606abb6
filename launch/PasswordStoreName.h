#pragma once

// The platform's password store as the error boxes name it within a sentence ("the keyring").
const char* PasswordStoreName();
