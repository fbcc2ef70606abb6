#include "app/Startup.h"

#include "app/SessionEnd.h"
#include "window/Unit1.h"

#include <QApplication>
#include <exception>
#include <iostream>
#include <memory>

int RunLauncher(SessionEnd& sessionEnd, PasswordStore& passwords) {
    std::unique_ptr<TForm1> window;
    try {
        window = std::make_unique<TForm1>(passwords);
    } catch (const std::exception& error) {
        std::cerr << "Quorbel: the window cannot be built: " << error.what() << '\n';
        return 1;
    }
    // An end of the session that came while the window was built ended only the event loop that
    // ran then (the error box's); a new loop would not know of it.
    if (sessionEnd.ended())
        return 0;
    Form1 = window.get();
    sessionEnd.OnEnd([form = window.get()] { form->StopHandling(); });
    Form1->show();
    Form1->activateWindow();
    const int result = QApplication::exec();
    sessionEnd.OnEnd({});
    Form1 = nullptr;
    return result;
}
