// The program's entry on Windows: the launcher window with the settings loaded into it, and the
// message loop with the window's keyboard rules.

#include "launch/windows/CredentialPasswordStore.h"
#include "win32/CommandLine.h"
#include "win32/Unit1.h"

#include <windows.h>

#include <exception>
#include <memory>
#include <optional>
#include <string>

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int showCommand) {
    // --help, --version, a wrong command line and a game folder that cannot be entered end the
    // program here, each with its box; a game folder becomes the current folder now.
    if (const std::optional<int> exitCode = TakeCommandLine()) {
        return *exitCode;
    }
    CredentialPasswordStore passwords;
    std::unique_ptr<TForm1> window;
    try {
        // Builds the window and runs FormCreate, which shows its own errors.
        window = std::make_unique<TForm1>(passwords, instance);
    } catch (const std::exception& error) {
        // The window itself could not be built: a fatal error, and the loop never starts.
        const std::string text =
            std::string("The launcher window cannot be built: ") + error.what();
        MessageBoxA(nullptr, text.c_str(), "Quorbel", MB_OK | MB_ICONERROR | MB_TASKMODAL);
        return 1;
    }
    Form1 = window.get();
    Form1->Show(showCommand);

    MSG message;
    int status = 0;
    // Messages are retrieved as Unicode, so that a typed character reaches the text fields as
    // itself, to be taken or refused there, rather than as the "?" of an ANSI message.
    while ((status = GetMessageW(&message, nullptr, 0, 0)) > 0) {
        if (Form1->PreTranslateMessage(message)) {
            continue;
        }
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    // The quit request of the close operation: the window goes, with no handler running.
    Form1 = nullptr;
    window.reset();
    return status < 0 ? 1 : static_cast<int>(message.wParam);
}
