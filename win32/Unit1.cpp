#include "win32/Unit1.h"

#include "launch/Exception.h"
#include "launch/LaunchTables.h"
#include "launch/windows/CodePageText.h"
#include "win32/ErrorDisplay.h"
#include "win32/Guarded.h"
#include "win32/WindowPlacement.h"
#include "win32/controls/CodePageEdit.h"
#include "win32/controls/ComboBox.h"
#include "win32/controls/Container.h"

#include <commctrl.h>

#include <string>
#include <string_view>
#include <tuple>

TForm1* Form1 = nullptr;

namespace {
constexpr char kClassName[] = "TForm1";

// Control ids, for the commands that the controls send.
enum ControlId {
    kButton1 = 101,
    kButton2,
    kButton3,
    kComboBox1 = 111,
    kComboBox2,
    kComboBox3,
    kEdit2 = 122,
    kEdit3,
    kEdit4,
    kRadioFirst = 131,
    kStaticText7 = 147,
    kStaticText8,
    kStaticText9,
};

// Sent to itself after the first paint.
constexpr UINT kMakeHints = WM_APP + 1;

// Colours given as numbers 0x00BBGGRR.
constexpr COLORREF kFormColour = 43648;    // #80AA00
constexpr COLORREF kListColour = 52479;    // #FFCC00
constexpr COLORREF kEditColour = 13408716; // #CC99CC

std::string WindowText(HWND window) {
    std::string text(static_cast<std::size_t>(GetWindowTextLengthA(window)) + 1, '\0');
    text.resize(static_cast<std::size_t>(
        GetWindowTextA(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

template <typename Rows> std::vector<std::string_view> Column(const Rows& rows) {
    return std::vector<std::string_view>(rows.begin(), rows.end());
}

// The error box's text when the field `label` refuses a character that the ANSI code page lacks,
// which `destinations` would get in another's place.
std::string CodePageRefusal(const char* label, const char* destinations,
                            std::wstring_view character) {
    return std::string("\"") + label + "\" cannot take the character " + CodePointName(character) +
           ", which this system's code page (" + std::to_string(GetACP()) +
           ") does not have: " + destinations +
           " would get another character in its place. The field keeps its text as it was";
}

HWND Check(HWND control) {
    if (!control) {
        throw Exception("The window's controls cannot be made");
    }
    return control;
}
} // namespace

TForm1::TForm1(PasswordStore& passwords, HINSTANCE instance) : rules_(passwords) {
    // The density rule: the font grows with the screen's density, and where its text height is
    // no longer 13 pixels, every position and size grows with it.
    font_ = CreateWindowFont(ScreenDotsPerInch());
    if (!font_) {
        throw Exception("The window font cannot be made");
    }
    scale_ = Scale(TextHeight(font_));
    const Scale& S = scale_;
    // Each control's rectangle at 96 dots per inch is kept, to lay it out again for another
    // density.
    const auto bounds = [&S](int left, int top, int width, int height) {
        return Place(left, top, width, height, S);
    };
    listColour_ = CreateSolidBrush(kListColour);
    editColour_ = CreateSolidBrush(kEditColour);

    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = Procedure;
    windowClass.hInstance = instance;
    windowClass.hIcon = static_cast<HICON>(LoadImageA(instance, "MAINICON", IMAGE_ICON, 32, 32, 0));
    windowClass.hIconSm =
        static_cast<HICON>(LoadImageA(instance, "MAINICON", IMAGE_ICON, 16, 16, 0));
    windowClass.hCursor = LoadCursorA(nullptr, MAKEINTRESOURCEA(32512)); // the arrow
    windowClass.lpszClassName = kClassName;
    if (!GetClassInfoExA(instance, kClassName, &windowClass) && !RegisterClassExA(&windowClass)) {
        throw Exception("The launcher window cannot be made");
    }

    // A pop-up without title bar or frame, so its outer size is its client size. Its text is the
    // application's title, which the task bar shows.
    const int width = S(240);
    const int height = S(165);
    window_ = CreateWindowExA(WS_EX_APPWINDOW, kClassName, "Quorbel",
                              WS_POPUP | WS_CLIPCHILDREN | WS_SYSMENU | WS_MINIMIZEBOX, 123, 86,
                              width, height, nullptr, nullptr, instance, this);
    if (!window_) {
        throw Exception("The launcher window cannot be made");
    }

    const auto control = [&](HWND parent, const char* kind, const char* text, DWORD style,
                             DWORD extendedStyle, const DesignRect& placed, int id) {
        const RECT& r = placed;
        const HWND made = Check(
            CreateWindowExA(extendedStyle, kind, text, WS_CHILD | WS_CLIPSIBLINGS | style, r.left,
                            r.top, r.right - r.left, r.bottom - r.top, parent,
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr));
        SendMessageA(made, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
        layout_.Add(made, placed.design);
        return made;
    };

    // Controls of the window, from the top of the stacking order down. Windows puts each new
    // control below those made before it (a dialog's order), so each one is made before those it
    // lies above where they overlap: "Close" over the pages, the pages over the tab strip, the
    // radio group over the last rows of the detail list. That order is also the one in which
    // screen readers meet them; the focus moves in an order of its own (TabStops).
    const DesignRect picture = bounds(0, 0, 240, 165);
    Image1.SetBounds(picture);
    layout_.Add([this, picture](const Scale& scale, HFONT) {
        Image1.SetBounds(Place(picture.design, scale)); // the picture keeps its own pixels
    });
    Image1.LoadPicture(instance, "BACKGROUND");

    Button3 =
        control(window_, "BUTTON", "Close", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON | BS_NOTIFY, 0,
                bounds(54, 124, 75, 25), kButton3);

    // The argument column of the resolution list, row for row; never shown, never focused. A
    // simple combo box keeps its list inside itself, so it needs no pop-up window of its own.
    ComboBox2 = control(window_, "COMBOBOX", "", CBS_SIMPLE | CBS_AUTOHSCROLL | WS_DISABLED, 0,
                        bounds(19, 123, 26, 21), kComboBox2);
    for (const ResolutionRow& row : kResolutions) {
        const std::string argument(row.argument);
        SendMessageA(ComboBox2, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(argument.c_str()));
    }
    SetComboItemIndex(ComboBox2, 2);

    // The page "Server options".
    const DesignRect page = bounds(10, 34, 220, 121);
    Panel2 = CreatePanel(window_, page, false);
    layout_.Add(Panel2, page.design);
    const auto label = [&](int id, int top, int labelWidth, const char* caption) {
        return control(Panel2, "STATIC", caption, WS_VISIBLE | SS_LEFT | SS_NOPREFIX, 0,
                       bounds(6, top, labelWidth, 17), id);
    };
    const auto edit = [&](int id, int top, const char* text, DWORD style) {
        const HWND made =
            control(Panel2, "EDIT", text, WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL | style,
                    WS_EX_CLIENTEDGE, bounds(58, top, 153, 21), id);
        SendMessageA(made, EM_SETLIMITTEXT, 0, 0); // no limit
        return made;
    };
    Button2 = control(Panel2, "BUTTON", "Start the server",
                      WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON | BS_NOTIFY, 0,
                      bounds(122, 90, 90, 25), kButton2);
    Edit4 = edit(kEdit4, 59, "4", 0);
    StaticText9 = label(kStaticText9, 60, 39, "Players");
    Edit3 = edit(kEdit3, 32, "", ES_PASSWORD);
    StaticText8 = label(kStaticText8, 34, 50, "Password");
    Edit2 = edit(kEdit2, 5, "My Quorbel Server", 0);
    StaticText7 = label(kStaticText7, 8, 31, "Name");
    // The fields' texts leave the window as bytes of the ANSI code page: a character that it
    // lacks is refused where it comes in, and the error box names the field.
    const std::tuple<HWND, const char*, const char*> codePageFields[] = {
        {Edit2, "Name", "the server and launcher.ini"},
        {Edit3, "Password", "the server and the Credential Manager"},
        {Edit4, "Players", "the server and launcher.ini"},
    };
    for (const auto& [field, label, destinations] : codePageFields) {
        KeepToCodePage(field, GetACP(),
                       [label = label, destinations = destinations](std::wstring_view character) {
                           ShowError(CodePageRefusal(label, destinations, character));
                       });
    }

    // The page "Game options".
    Panel1 = CreatePanel(window_, page, true);
    layout_.Add(Panel1, page.design);
    Button1 = control(Panel1, "BUTTON", "Start the game",
                      WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON | BS_NOTIFY, 0,
                      bounds(122, 90, 90, 25), kButton1);
    const DesignRect modes = bounds(8, 51, 204, 34);
    RadioGroup1.Create(Panel1, modes, font_, S, kRadioFirst, Column(kWindowModes));
    layout_.Add([this, modes](const Scale& scale, HFONT font) {
        RadioGroup1.LayOut(Place(modes.design, scale), font, scale);
    });
    RadioGroup1.SetItemIndex(1);
    const DesignRect list3 = bounds(8, 32, 204, 21);
    ComboBox3 =
        CreateComboBox(Panel1, kComboBox3, list3, font_, 8, S(13), Column(kDetailLevels), true);
    SetComboItemIndex(ComboBox3, 2);
    std::vector<std::string_view> labels;
    for (const ResolutionRow& row : kResolutions) {
        labels.push_back(row.label);
    }
    const DesignRect list1 = bounds(8, 5, 204, 21);
    ComboBox1 = CreateComboBox(Panel1, kComboBox1, list1, font_, 8, S(13), labels, true);
    SetComboItemIndex(ComboBox1, 2);
    for (const auto& [combo, placed] : {std::pair{ComboBox1, list1}, std::pair{ComboBox3, list3}}) {
        layout_.Add([combo = combo, placed = placed](const Scale& scale, HFONT font) {
            LayOutComboBox(combo, Place(placed.design, scale), font, 8, scale(13));
        });
    }

    const DesignRect tabs = bounds(10, 10, 220, 145);
    TabSet1.Create(window_, tabs, font_, S, {"Game options", "Server options"});
    layout_.Add([this, tabs](const Scale& scale, HFONT font) {
        TabSet1.LayOut(Place(tabs.design, scale), font, scale);
    });
    TabSet1.SetTabIndex(0);

    // The tab strip's handler comes after its first tab is selected, so that selecting it raises
    // no change.
    TabSet1.OnChange = [this](int NewTab, bool& AllowChange) {
        Guarded([&] { TabSet1Change(NewTab, AllowChange); });
    };

    Guarded([this] { FormCreate(); });
}

TForm1::~TForm1() {
    if (hints_) {
        DestroyWindow(hints_);
    }
    if (window_) {
        DestroyWindow(window_);
    }
    DeleteObject(font_);
    DeleteObject(listColour_);
    DeleteObject(editColour_);
}

void TForm1::ChangeDensity(int dotsPerInch, const RECT& suggested) {
    const HFONT font = CreateWindowFont(dotsPerInch);
    if (!font) {
        return; // the window stays as it is
    }
    scale_ = Scale(TextHeight(font));
    layout_.Apply(scale_, font);
    DeleteObject(font_);
    font_ = font;
    SetWindowPos(window_, nullptr, suggested.left, suggested.top, scale_(240), scale_(165),
                 SWP_NOZORDER | SWP_NOACTIVATE);
    RedrawWindow(window_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void TForm1::AddHints() {
    // The common tooltip control, shown while the launcher is the active application, half a
    // second after the pointer rests on an edit and for two and a half seconds. The common
    // controls library that holds it is loaded only now: nothing before the first paint needs it.
    const HMODULE commonControls = LoadLibraryA("comctl32.dll");
    const auto initialise = reinterpret_cast<BOOL(WINAPI*)(const INITCOMMONCONTROLSEX*)>(
        reinterpret_cast<void (*)()>(GetProcAddress(commonControls, "InitCommonControlsEx")));
    if (!initialise) {
        return; // the window works without hints
    }
    INITCOMMONCONTROLSEX controls{};
    controls.dwSize = sizeof controls;
    controls.dwICC = ICC_WIN95_CLASSES;
    initialise(&controls);
    hints_ = CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_NOPREFIX,
                             CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, window_,
                             nullptr, GetModuleHandleA(nullptr), nullptr);
    if (!hints_) {
        return; // the window works without hints
    }
    SendMessageA(hints_, TTM_SETDELAYTIME, TTDT_INITIAL, 500);
    SendMessageA(hints_, TTM_SETDELAYTIME, TTDT_AUTOPOP, 2500);
    const std::pair<HWND, const char*> hints[] = {
        {Edit2, "A brief description for your server. It will show in the server browser"},
        {Edit3, "The server's master password"},
        {Edit4, "The maximum number of players the server will support"},
    };
    for (const auto& [edit, text] : hints) {
        TTTOOLINFOA tool{};
        tool.cbSize = TTTOOLINFOA_V1_SIZE;
        tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
        tool.hwnd = window_;
        tool.uId = reinterpret_cast<UINT_PTR>(edit);
        tool.lpszText = const_cast<char*>(text);
        SendMessageA(hints_, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
    }
}

LaunchSettings TForm1::Settings() const {
    LaunchSettings settings;
    settings.resolutionIndex = ComboItemIndex(ComboBox1);
    settings.windowModeIndex = RadioGroup1.ItemIndex();
    settings.detailIndex = ComboItemIndex(ComboBox3);
    settings.playersText = WindowText(Edit4);
    settings.serverName = WindowText(Edit2);
    settings.serverPassword = WindowText(Edit3);
    return settings;
}

void TForm1::ShowSettings(const LaunchSettings& settings) {
    SetComboItemIndex(ComboBox1, settings.resolutionIndex);
    RadioGroup1.SetItemIndex(settings.windowModeIndex);
    SetComboItemIndex(ComboBox3, settings.detailIndex);
    SetWindowTextA(Edit4, settings.playersText.c_str());
    SetWindowTextA(Edit2, settings.serverName.c_str());
    SetWindowTextA(Edit3, settings.serverPassword.c_str());
}

void TForm1::Close() {
    Finish(FormClose());
}

void TForm1::Finish(const FormOutcome& outcome) {
    if (outcome.next == FormOutcome::Next::Stay) {
        return;
    }
    if (outcome.next == FormOutcome::Next::EndAfterMessage) {
        ShowError(outcome.message);
    }
    // The window stays on screen until the loop retrieves the quit request.
    PostQuitMessage(0);
}

void TForm1::Button2Click() {
    rules_.StartServer(Settings());
}

void TForm1::Button1Click() {
    Finish(rules_.StartGame(Settings()));
}

void TForm1::TabSet1Change(int /*NewTab*/, bool& /*AllowChange*/) {
    // Decided by the tab being left, which the strip still reports.
    if (TabSet1.TabIndex() == 1) {
        ShowWindow(Panel1, SW_SHOW);
        ShowWindow(Panel2, SW_HIDE);
    } else {
        ShowWindow(Panel1, SW_HIDE);
        ShowWindow(Panel2, SW_SHOW);
    }
    // A control on the hidden page keeps no focus.
    const HWND focus = GetFocus();
    if (focus && IsChild(window_, focus) && !IsWindowVisible(focus)) {
        SetFocus(window_);
    }
}

void TForm1::Button3Click() {
    Close();
}

FormOutcome TForm1::FormClose() {
    // A failed file write raises, and the window stays; a refused password, or a write that
    // failed again, is shown, and the program ends all the same.
    return rules_.Close(Settings());
}

void TForm1::FormCreate() {
    // The controls take what was read, also when a line fails: the lines before it count.
    rules_.Create(Settings(), [this](const LaunchSettings& settings) { ShowSettings(settings); });
}

void TForm1::Show(int showCommand) {
    RECT outer{};
    GetWindowRect(window_, &outer);
    const POINT position =
        CentredOnPrimaryScreen(SIZE{outer.right - outer.left, outer.bottom - outer.top});
    SetWindowPos(window_, nullptr, position.x, position.y, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    switch (showCommand) {
    case SW_SHOWMAXIMIZED:
    case SW_SHOWMINNOACTIVE:
        break;
    default:
        showCommand = SW_SHOWNORMAL;
    }
    ShowWindow(window_, showCommand);
    UpdateWindow(window_);
}

std::vector<HWND> TForm1::TabStops() const {
    if (IsWindowVisible(Panel2)) {
        return {Edit2, Edit3, Edit4, Button2, Button3};
    }
    std::vector<HWND> stops{Button1, ComboBox1, ComboBox3};
    if (const HWND checked = RadioGroup1.CheckedButton()) {
        stops.push_back(checked);
    }
    stops.push_back(Button3);
    return stops;
}

void TForm1::MoveFocus(bool backward) {
    const std::vector<HWND> stops = TabStops();
    const HWND focus = GetFocus();
    const int count = static_cast<int>(stops.size());
    int current = -1;
    for (int i = 0; i < count; ++i) {
        const HWND stop = stops[static_cast<std::size_t>(i)];
        const bool radio =
            GetParent(focus) == RadioGroup1.Handle() && stop == RadioGroup1.CheckedButton();
        if (stop == focus || radio ||
            (stop == ComboBox1 || stop == ComboBox3 ? IsPartOfComboBox(stop, focus) : false)) {
            current = i;
        }
    }
    int next = 0;
    if (current < 0) {
        next = backward ? count - 1 : 0;
    } else {
        next = (current + (backward ? count - 1 : 1)) % count;
    }
    const HWND target = stops[static_cast<std::size_t>(next)];
    SetFocus(target);
    // An edit field reached by the keyboard selects its whole text.
    if (target == Edit2 || target == Edit3 || target == Edit4) {
        SendMessageA(target, EM_SETSEL, 0, -1);
    } else if (target == ComboBox1 || target == ComboBox3) {
        SendMessageA(target, CB_SETEDITSEL, 0, MAKELPARAM(0, -1));
    }
}

bool TForm1::PreTranslateMessage(const MSG& message) {
    if (message.message != WM_KEYDOWN ||
        !(message.hwnd == window_ || IsChild(window_, message.hwnd))) {
        return false;
    }
    const HWND focus = GetFocus();
    const bool listDropped =
        (IsPartOfComboBox(ComboBox1, focus) && SendMessageA(ComboBox1, CB_GETDROPPEDSTATE, 0, 0)) ||
        (IsPartOfComboBox(ComboBox3, focus) && SendMessageA(ComboBox3, CB_GETDROPPEDSTATE, 0, 0));
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    const bool control = GetKeyState(VK_CONTROL) < 0;
    const bool alt = GetKeyState(VK_MENU) < 0;
    switch (message.wParam) {
    case VK_TAB:
        if (control && !alt) {
            TabSet1.Step(shift ? -1 : 1); // the next or the previous page, as in a tabbed dialog
        } else if (!alt) {
            MoveFocus(shift);
        }
        return true;
    case VK_NEXT:
    case VK_PRIOR:
        if (!control || shift || alt || listDropped) {
            return false;
        }
        TabSet1.Step(message.wParam == VK_NEXT ? 1 : -1);
        return true;
    case VK_RETURN:
        if (listDropped) {
            return false; // Enter takes the row of the dropped list
        }
        if (!shift && !control && !alt &&
            (focus == Button1 || focus == Button2 || focus == Button3)) {
            Command(GetDlgCtrlID(focus), BN_CLICKED, focus);
        }
        return true; // no default button: Enter elsewhere presses nothing
    case VK_ESCAPE:
        return !listDropped; // no cancel button; Escape only closes a dropped list
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
        // In the radio group the arrow keys move the choice, as in a dialog.
        return !control && !alt &&
               RadioGroup1.MoveChoice(
                   focus, message.wParam == VK_LEFT || message.wParam == VK_UP ? -1 : 1);
    default:
        return false;
    }
}

void TForm1::Command(int id, int notification, HWND control) {
    switch (id) {
    case kButton1:
    case kButton2:
    case kButton3:
        if (notification == BN_SETFOCUS || notification == BN_KILLFOCUS) {
            // The focused button is drawn as the default button, and only while it has the focus.
            SendMessageA(control, BM_SETSTYLE,
                         notification == BN_SETFOCUS ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
        } else if (notification == BN_CLICKED || notification == BN_DOUBLECLICKED) {
            // BS_NOTIFY, there for the focus notifications, turns the second click of a quick pair
            // into BN_DOUBLECLICKED alone: it presses the button all the same.
            if (id == kButton1) {
                Guarded([this] { Button1Click(); });
            } else if (id == kButton2) {
                Guarded([this] { Button2Click(); });
            } else {
                Guarded([this] { Button3Click(); });
            }
        }
        break;
    default:
        if (id >= kRadioFirst &&
            id < kRadioFirst + static_cast<int>(RadioGroup1.Buttons().size()) &&
            (notification == BN_CLICKED || notification == BN_DOUBLECLICKED)) {
            RadioGroup1.SetItemIndex(id - kRadioFirst);
        }
        break;
    }
}

LRESULT TForm1::ControlColour(UINT message, HDC dc, HWND control) {
    const bool list = IsPartOfComboBox(ComboBox1, control) || IsPartOfComboBox(ComboBox3, control);
    if (list && (message == WM_CTLCOLOREDIT || message == WM_CTLCOLORLISTBOX)) {
        SetTextColor(dc, RGB(0, 0, 0));
        SetBkColor(dc, kListColour);
        return reinterpret_cast<LRESULT>(listColour_);
    }
    if (message == WM_CTLCOLOREDIT && (control == Edit2 || control == Edit3 || control == Edit4)) {
        SetTextColor(dc, RGB(0, 0, 0));
        SetBkColor(dc, kEditColour);
        return reinterpret_cast<LRESULT>(editColour_);
    }
    if (message == WM_CTLCOLORSTATIC || message == WM_CTLCOLORBTN) {
        // Labels and radio buttons lie on the page and show its face colour.
        SetTextColor(dc, RGB(0, 0, 0));
        SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
    }
    return DefWindowProcA(window_, message, reinterpret_cast<WPARAM>(dc),
                          reinterpret_cast<LPARAM>(control));
}

LRESULT TForm1::WindowProcedure(UINT message, WPARAM w, LPARAM l) {
    switch (message) {
    case WM_ERASEBKGND:
        return 1; // the paint covers every pixel
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window_, &paint);
        // The background colour shows where the picture does not reach.
        RECT client{};
        GetClientRect(window_, &client);
        HBRUSH background = CreateSolidBrush(kFormColour);
        FillRect(dc, &client, background);
        DeleteObject(background);
        Image1.Paint(dc);
        EndPaint(window_, &paint);
        if (!hintsAsked_) {
            // The hints' pop-up window is made once the window has shown itself.
            hintsAsked_ = true;
            PostMessageA(window_, kMakeHints, 0, 0);
        }
        return 0;
    }
    case kMakeHints:
        AddHints();
        return 0;
    case WM_COMMAND:
        Command(LOWORD(w), HIWORD(w), reinterpret_cast<HWND>(l));
        return 0;
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
        return ControlColour(message, reinterpret_cast<HDC>(w), reinterpret_cast<HWND>(l));
    case WM_ACTIVATE: {
        // The control that had the focus gets it back when the window is active again; the first
        // time, the first tab stop of the page gets it.
        if (LOWORD(w) == WA_INACTIVE) {
            const HWND focus = GetFocus();
            if (focus && IsChild(window_, focus)) {
                lastFocus_ = focus;
            }
        } else if (!HIWORD(w)) {
            if (lastFocus_ && IsWindow(lastFocus_) && IsWindowVisible(lastFocus_)) {
                SetFocus(lastFocus_);
            } else {
                SetFocus(TabStops().front());
            }
        }
        return 0;
    }
    case WM_DPICHANGED:
        // Moved to a screen of another density: the density rule again, at the place that
        // Windows suggests.
        if (HIWORD(w) > 0 && l != 0) {
            ChangeDensity(HIWORD(w), *reinterpret_cast<const RECT*>(l));
        }
        return 0;
    case WM_CLOSE:
        // Alt+F4, Close on the task bar entry: the close operation.
        Guarded([this] { Close(); });
        return 0;
    case WM_QUERYENDSESSION:
        return TRUE;
    case WM_ENDSESSION:
        if (w) {
            // The session ends: at once, without the close operation and without a save.
            ExitProcess(0);
        }
        return 0;
    default:
        return DefWindowProcA(window_, message, w, l);
    }
}

LRESULT CALLBACK TForm1::Procedure(HWND window, UINT message, WPARAM w, LPARAM l) {
    if (message == WM_NCCREATE) {
        const auto* creation = reinterpret_cast<const CREATESTRUCTA*>(l);
        auto* form = static_cast<TForm1*>(creation->lpCreateParams);
        form->window_ = window;
        SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(form));
    }
    auto* form = reinterpret_cast<TForm1*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    if (!form || message == WM_NCCREATE) {
        return DefWindowProcA(window, message, w, l);
    }
    return form->WindowProcedure(message, w, l);
}
