#pragma once

// The launcher's one window on Windows, TForm1, and its one instance Form1: native Win32 controls
// in the classic look.

#include "launch/FormRules.h"
#include "launch/LaunchSettings.h"
#include "launch/PasswordStore.h"
#include "win32/DesignLayout.h"
#include "win32/WindowFont.h"
#include "win32/controls/Image.h"
#include "win32/controls/RadioGroup.h"
#include "win32/controls/Scale.h"
#include "win32/controls/TabSet.h"

#include <windows.h>

#include <vector>

// A borderless pop-up window of 240 by 165 pixels at 96 dots per inch: the background picture, a
// tab strip with the pages "Game options" and "Server options", and the "Close" button. The
// controls are public so that the program's entry and its tests can reach them by name.
//
// The controls hold the six launch settings. Building the window runs FormCreate, which loads
// them from launcher.ini (the password from `passwords`); every request to close the window runs
// the close operation, whose FormClose saves them. Each handler runs inside a guard that shows an
// escaping error in the error box and goes on.
class TForm1 {
public:
    TForm1(PasswordStore& passwords, HINSTANCE instance);
    ~TForm1();
    TForm1(const TForm1&) = delete;
    TForm1& operator=(const TForm1&) = delete;

    TTabSet TabSet1;
    HWND Panel1 = nullptr;
    HWND ComboBox1 = nullptr;
    HWND ComboBox3 = nullptr;
    TRadioGroup RadioGroup1;
    HWND Button1 = nullptr;
    HWND Panel2 = nullptr;
    HWND StaticText7 = nullptr;
    HWND Edit2 = nullptr;
    HWND StaticText8 = nullptr;
    HWND Edit3 = nullptr;
    HWND StaticText9 = nullptr;
    HWND Edit4 = nullptr;
    HWND Button2 = nullptr;
    HWND ComboBox2 = nullptr;
    TImage Image1;
    HWND Button3 = nullptr;

    void Button2Click();
    void Button1Click();
    void TabSet1Change(int NewTab, bool& AllowChange);
    void Button3Click();
    // The close operation's save: what the window does next.
    FormOutcome FormClose();
    void FormCreate();

    // The settings as the controls hold them, and the controls set from settings.
    LaunchSettings Settings() const;
    void ShowSettings(const LaunchSettings& settings);

    // What every request to close the window runs: FormClose saves the settings, then the quit
    // request is posted. A failed save raises its error and the window stays open.
    void Close();
    // What the window does after an operation of the form: stays, or ends the program, after
    // showing the outcome's message where it has one.
    void Finish(const FormOutcome& outcome);
    // True once a close has succeeded: the program is ending, and no handler acts any more.
    bool Ended() const { return rules_.Ended(); }

    HWND Handle() const { return window_; }

    // The first show: centred on the primary screen, in the show state that Windows passed to
    // the program (maximized and minimized-without-activation are kept, all else shows normally).
    void Show(int showCommand);

    // The window's keyboard rules, applied to a message before it is dispatched: Tab and
    // Shift+Tab walk the shown page and "Close", Enter presses the focused button only, Escape
    // presses nothing, the arrow keys move the radio group's choice. True when the message was
    // handled and is not to be dispatched.
    bool PreTranslateMessage(const MSG& message);

    // The controls that Tab walks on the shown page, in order.
    std::vector<HWND> TabStops() const;

private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM w, LPARAM l);
    LRESULT WindowProcedure(UINT message, WPARAM w, LPARAM l);
    void Command(int id, int notification, HWND control);
    LRESULT ControlColour(UINT message, HDC dc, HWND control);
    void MoveFocus(bool backward);
    void AddHints();
    // The density rule for `dotsPerInch`: a new font, every control laid out again from its design
    // rectangle, the window at the top left corner of `suggested`.
    void ChangeDensity(int dotsPerInch, const RECT& suggested);

    FormRules rules_;
    HWND window_ = nullptr;
    HFONT font_ = nullptr;
    Scale scale_;
    DesignLayout layout_;
    HBRUSH listColour_ = nullptr;
    HBRUSH editColour_ = nullptr;
    HWND hints_ = nullptr;
    bool hintsAsked_ = false;
    HWND lastFocus_ = nullptr;
};

extern TForm1* Form1;
