#pragma once

// The launcher's one window on Windows, TForm1, and its one instance Form1: native Win32 controls
// in the classic look, built from the form's description (launch/FormDesign.h).

#include "launch/FormDesign.h"
#include "launch/FormRules.h"
#include "launch/LaunchSettings.h"
#include "launch/PasswordStore.h"
#include "win32/ControlColours.h"
#include "win32/DesignLayout.h"
#include "win32/FieldBytes.h"
#include "win32/controls/Image.h"
#include "win32/controls/RadioGroup.h"
#include "win32/controls/Scale.h"
#include "win32/controls/TabSet.h"

#include <windows.h>

#include <string_view>
#include <vector>

// A borderless pop-up window of 240 by 165 pixels at 96 dots per inch: the background picture, a
// tab strip with the pages "Game options" and "Server options", and the "Close" button. The
// controls are public so that the program's entry and its tests can reach them by name.
//
// The controls hold the six launch settings. Building the window runs FormCreate, which loads
// them from launcher.ini (the password from `passwords`); every request to close the window runs
// the close operation, whose FormClose saves them. Each handler runs inside a guard that shows an
// escaping error in the error box and goes on. What each handler does is FormRules' decision;
// the window acts on the outcome (Finish).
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

    // The handlers of the form (win32/FormHandlers.cpp).
    void FormCreate();
    FormOutcome FormClose(); // the close operation's save: what the window does next
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void TabSet1Change(int NewTab, bool& AllowChange);
    // The close operation, which every request to close the window runs: FormClose, then Finish
    // (a failed save raises its error and the window stays open).
    void Close();
    // Acts on an outcome of the form's rules: the window stays, or the program ends (the quit
    // request is posted), after the outcome's message where it has one.
    void Finish(const FormOutcome& outcome);

    // The six launch settings as the controls hold them, and the controls set from settings
    // (win32/FormSettings.cpp).
    LaunchSettings Settings() const;
    void ShowSettings(const LaunchSettings& settings);

    HWND Handle() const { return window_; }
    // The window of the described control `name`; nullptr for the picture, which has none, and
    // for a name the form does not have.
    HWND Control(std::string_view name) const;

    // The first show: centred on the primary screen, in the show state that Windows passed to
    // the program (maximized and minimized-without-activation are kept, all else shows normally).
    void Show(int showCommand);

    // The window's keyboard rules (win32/FormKeyboard.cpp), applied to a message before it is
    // dispatched: Tab and Shift+Tab walk the shown page and "Close", the page keys change the
    // page, Enter presses the focused button only, Escape presses nothing, the arrow keys move the
    // radio group's choice. True when the message was handled and is not to be dispatched.
    bool PreTranslateMessage(const MSG& message);

    // The controls that Tab walks on the shown page, in the described tab order.
    std::vector<HWND> TabStops() const;

private:
    // The control id of the radio group's first button; the next ones count on from it.
    static constexpr int kFirstRadioId = 131;

    // A described control and the window made for it.
    struct MadeControl {
        const ControlDesign* design;
        HWND window;
    };

    // win32/FormControls.cpp: every described control, each from the top of the stacking order
    // down, and the members that name them.
    void CreateControls(HINSTANCE instance);
    void CreateChildren(std::string_view parent, HWND parentWindow, HINSTANCE instance);
    HWND CreateControl(const ControlDesign& design, int id, HWND parent, HINSTANCE instance);
    const MadeControl* Made(HWND window) const;

    // win32/FormProcedure.cpp
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM w, LPARAM l);
    LRESULT WindowProcedure(UINT message, WPARAM w, LPARAM l);
    void Paint();
    void Command(int id, int notification, HWND control);
    void Press(std::string_view button);

    void MoveFocus(bool backward);
    // Gives a tab stop the focus as the keyboard does: an edit field, or a list's field, selects
    // its whole text.
    void FocusStop(HWND target);

    // win32/FormAccessible.cpp: what screen readers meet, each window's part made from the
    // description, and the windows within a parent ("" the window itself, or a page) in reading
    // order.
    void MakeAccessible();
    std::vector<HWND> ReadingOrder(std::string_view parent) const;
    // The density rule for `dotsPerInch`: a new font, every control laid out again from its design
    // rectangle, the window at the top left corner of `suggested`.
    void ChangeDensity(int dotsPerInch, const RECT& suggested);

    FormRules rules_;
    HWND window_ = nullptr;
    HFONT font_ = nullptr;
    Scale scale_;
    DesignLayout layout_;
    ControlColours colours_;
    std::vector<MadeControl> made_;
    FieldBytes fieldBytes_; // what ShowSettings put into the edit fields
    HWND hints_ = nullptr;
    bool hintsAsked_ = false;
    HWND lastFocus_ = nullptr;
};

extern TForm1* Form1;
