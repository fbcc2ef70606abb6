// The keyring's password store in a process without any session bus.

#include "keyring/KeyringPasswordStore.h"

#include "launch/PasswordStoreError.h"
#include "tests/support/TemporaryDirectory.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace {
TEST(KeyringWithoutBusTest, FetchIsEmptyAndStoreFails) {
    // No bus address, no bus socket in the runtime folder, no display to start a bus for.
    TemporaryDirectory runtime;
    ::setenv("XDG_RUNTIME_DIR", runtime.path().c_str(), 1);
    ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
    ::unsetenv("DISPLAY");

    KeyringPasswordStore store;
    EXPECT_EQ(store.Fetch(), "");
    EXPECT_THROW(store.Store("pw"), PasswordStoreError);
    EXPECT_NO_THROW(store.Store("")) << "nothing the player saw is removed";
    EXPECT_THROW(KeyringPasswordStore().Store(""), PasswordStoreError);
}
} // namespace
