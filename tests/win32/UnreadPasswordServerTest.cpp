// "Start the server" after the kept password could not be read: the password field as it was
// shown starts nothing, and a field that the player edited, emptied again, goes ahead (the edit
// control's own modified flag tells the two apart). The same holds when the load stopped before
// the sixth line and so never asked for the password.

#include "launch/EInOutError.h"
#include "launch/Exception.h"
#include "launch/PasswordStoreError.h"
#include "tests/support/Files.h"
#include "tests/support/MemoryPasswordStore.h"
#include "tests/support/TemporaryDirectory.h"
#include "win32/Unit1.h"

#include <gtest/gtest.h>
#include <string>

namespace {
// The error that "Start the server" raises; "" when none.
std::string ServerStartError(TForm1& form) {
    try {
        form.Button2Click();
    } catch (const Exception& error) {
        return error.message();
    }
    return "";
}

TEST(UnreadPasswordServer, StartsNothingUntilThePlayerEditsTheField) {
    TemporaryDirectory folder;
    folder.WorkingIn();
    MemoryPasswordStore passwords;
    TForm1 form(passwords, GetModuleHandleA(nullptr));
    passwords.Store("kept");
    passwords.RefuseFetches();
    EXPECT_THROW(form.FormCreate(), PasswordStoreError); // the load as at a start that failed
    EXPECT_EQ(GetWindowTextLengthA(form.Edit3), 0);

    EXPECT_EQ(ServerStartError(form),
              "The keyring did not give the password. No server was started, since it would "
              "start without its password: type the password into the Password field.");

    // The player types a letter and takes it back: no bin/quorbel.exe, so the start itself fails.
    SendMessageA(form.Edit3, WM_CHAR, 'x', 0);
    SendMessageA(form.Edit3, WM_CHAR, VK_BACK, 0);
    EXPECT_EQ(GetWindowTextLengthA(form.Edit3), 0);
    const std::string error = ServerStartError(form);
    EXPECT_EQ(error.rfind("Cannot start bin/quorbel.exe", 0), 0u) << error;
}

TEST(UnreadPasswordServer, StartsNothingWhenTheLoadStoppedBeforeThePassword) {
    TemporaryDirectory folder;
    folder.WorkingIn();
    MemoryPasswordStore passwords;
    TForm1 form(passwords, GetModuleHandleA(nullptr));
    passwords.Store("kept");
    WriteBytes("launcher.ini", "2\r\nword\r\n2\r\n4\r\nMy Quorbel Server\r\n\r\n");
    EXPECT_THROW(form.FormCreate(), EInOutError); // "Invalid numeric input" on the second line
    EXPECT_EQ(GetWindowTextLengthA(form.Edit3), 0);

    EXPECT_EQ(ServerStartError(form),
              "The server password kept in the Windows Credential Manager was not read, since "
              "launcher.ini could not be read to its end. No server was started, since it would "
              "start without its password: type the password into the Password field.");
    EXPECT_EQ(GetWindowTextLengthA(form.Edit3), 0) << "the kept password is never shown unasked";
    EXPECT_EQ(passwords.kept(), "kept");
}
} // namespace
