#pragma once

// A Secret Service proxy that knows whether the keyring's own prompt is on screen (to unlock the
// keyring, or to create one), so that a caller may wait for the player instead of giving up.

#include <libsecret/secret.h>

// The GType to open the proxy with (g_async_initable_new_async).
GType PromptAwareSecretServiceType();

// True while a prompt of this proxy waits for the player. The proxy must be of the type above.
bool PromptShowing(SecretService* service);
