// The handlers of the form: each hands the controls' settings to the form's rules, and the
// window acts on what the rules decide.

#include "win32/Unit1.h"

#include "launch/PageSwitch.h"
#include "win32/ErrorDisplay.h"
#include "win32/controls/CodePageEdit.h"

void TForm1::FormCreate() {
    // The controls take what was read, also when a line fails: the lines before it count.
    rules_.Create(Settings(), [this](const LaunchSettings& settings) { ShowSettings(settings); });
}

void TForm1::Finish(const FormOutcome& outcome) {
    switch (outcome.next) {
    case FormOutcome::Next::Stay:
        return;
    case FormOutcome::Next::EndAfterMessage:
        ShowError(outcome.message);
        break;
    case FormOutcome::Next::End:
        break;
    }
    // The window stays on screen until the loop retrieves the quit request.
    PostQuitMessage(0);
}

void TForm1::Close() {
    Finish(FormClose());
}

FormOutcome TForm1::FormClose() {
    // A failed file write raises, and the window stays; a refused password, or a write that
    // failed again, is shown, and the program ends all the same. Once the program is ending,
    // the rules decide that nothing more happens.
    return rules_.Close(Settings());
}

void TForm1::Button1Click() {
    Finish(rules_.StartGame(Settings()));
}

void TForm1::Button2Click() {
    rules_.StartServer(Settings(), EditedSinceSet(Edit3));
}

void TForm1::Button3Click() {
    Close();
}

void TForm1::TabSet1Change(int /*NewTab*/, bool& /*AllowChange*/) {
    // Decided by the tab being left, which the strip still reports (launch/PageSwitch.h): the new
    // page's panel shows, then every other one hides.
    const PageSwitch change = PageSwitchFrom(TabSet1.TabIndex());
    for (const bool show : {true, false}) {
        for (std::size_t page = 0; page < kPages.size(); ++page) {
            if ((page == change.page) == show) {
                ShowWindow(Control(kPages[page].panel), show ? SW_SHOW : SW_HIDE);
            }
        }
    }
    // The focus goes to the new page's first control, as in a tabbed dialog: no control on the
    // hidden page keeps it, and Enter there does what it does on that page.
    if (const HWND first = Control(change.focus)) {
        FocusStop(first);
    }
    // Screen readers read the window's objects again: another page lies in the reading order.
    NotifyWinEvent(EVENT_OBJECT_REORDER, window_, OBJID_CLIENT, CHILDID_SELF);
}
