// What a screen reader meets in the running launcher window, read from another process through
// the accessibility interfaces (oleacc's IAccessible), as a screen reader reads it:
//
//   access-probe tree    every object from the window's client down, one line each, in the order
//                        of AccessibleChildren: role "name" = "value" (description) [states],
//                        indented two spaces a level
//   access-probe focus   the object of the window that has the keyboard focus in the launcher's
//                        thread (GetGUIThreadInfo), as one such line; "none" when none has it
//
// It finds the launcher by its window class and title, and ends with 1 (and a word on standard
// error) when there is no such window or an interface fails.

#include <windows.h>

#include <oleacc.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {
std::string Utf8(const wchar_t* text, int length) {
    if (!text || length <= 0) {
        return {};
    }
    std::string bytes(static_cast<std::size_t>(length) * 4, '\0');
    bytes.resize(static_cast<std::size_t>(WideCharToMultiByte(
        CP_UTF8, 0, text, length, bytes.data(), static_cast<int>(bytes.size()), nullptr, nullptr)));
    return bytes;
}

// Takes a string that the object gave, freeing it; empty for none.
std::string Take(HRESULT result, BSTR text) {
    std::string taken = SUCCEEDED(result) && text ? Utf8(text, static_cast<int>(SysStringLen(text)))
                                                  : std::string();
    SysFreeString(text);
    return taken;
}

std::string RoleName(long role) {
    switch (role) {
    case ROLE_SYSTEM_CLIENT:
        return "client";
    case ROLE_SYSTEM_WINDOW:
        return "window";
    case ROLE_SYSTEM_PAGETABLIST:
        return "page tab list";
    case ROLE_SYSTEM_PAGETAB:
        return "page tab";
    case ROLE_SYSTEM_PROPERTYPAGE:
        return "property page";
    case ROLE_SYSTEM_PUSHBUTTON:
        return "push button";
    case ROLE_SYSTEM_RADIOBUTTON:
        return "radio button";
    case ROLE_SYSTEM_GROUPING:
        return "grouping";
    case ROLE_SYSTEM_COMBOBOX:
        return "combo box";
    case ROLE_SYSTEM_TEXT:
        return "text";
    case ROLE_SYSTEM_STATICTEXT:
        return "static text";
    case ROLE_SYSTEM_LIST:
        return "list";
    default:
        return "role " + std::to_string(role);
    }
}

std::string StateNames(long state) {
    static const std::pair<long, const char*> kStates[] = {
        {STATE_SYSTEM_FOCUSED, "focused"},      {STATE_SYSTEM_FOCUSABLE, "focusable"},
        {STATE_SYSTEM_SELECTED, "selected"},    {STATE_SYSTEM_SELECTABLE, "selectable"},
        {STATE_SYSTEM_CHECKED, "checked"},      {STATE_SYSTEM_DEFAULT, "default"},
        {STATE_SYSTEM_PROTECTED, "protected"},  {STATE_SYSTEM_READONLY, "read only"},
        {STATE_SYSTEM_EXPANDED, "expanded"},    {STATE_SYSTEM_COLLAPSED, "collapsed"},
        {STATE_SYSTEM_INVISIBLE, "invisible"},  {STATE_SYSTEM_UNAVAILABLE, "unavailable"},
        {STATE_SYSTEM_OFFSCREEN, "off screen"},
    };
    std::string names;
    for (const auto& [bit, name] : kStates) {
        if (state & bit) {
            names += (names.empty() ? "" : ", ") + std::string(name);
            state &= ~bit;
        }
    }
    if (state != 0) {
        char rest[32];
        std::snprintf(rest, sizeof rest, "0x%lx", static_cast<unsigned long>(state));
        names += (names.empty() ? "" : ", ") + std::string(rest);
    }
    return names;
}

// One object (or element, for a child id other than CHILDID_SELF) as a line.
std::string Describe(IAccessible* object, LONG id) {
    VARIANT child{};
    child.vt = VT_I4;
    child.lVal = id;
    BSTR text = nullptr;
    VARIANT value{};
    std::string line;
    HRESULT result = object->get_accRole(child, &value);
    line = SUCCEEDED(result) && value.vt == VT_I4 ? RoleName(value.lVal) : "no role";
    VariantClear(&value);
    result = object->get_accName(child, &text);
    line += " \"" + Take(result, text) + "\"";
    text = nullptr;
    result = object->get_accValue(child, &text);
    if (const std::string shown = Take(result, text); !shown.empty()) {
        line += " = \"" + shown + "\"";
    }
    text = nullptr;
    result = object->get_accDescription(child, &text);
    if (const std::string description = Take(result, text); !description.empty()) {
        line += " (" + description + ")";
    }
    result = object->get_accState(child, &value);
    line += " [" + (SUCCEEDED(result) && value.vt == VT_I4 ? StateNames(value.lVal) : "?") + "]";
    VariantClear(&value);
    return line;
}

void Walk(IAccessible* object, int depth, std::string& out) {
    out += std::string(static_cast<std::size_t>(depth) * 2, ' ') + Describe(object, CHILDID_SELF) +
           "\n";
    LONG count = 0;
    if (depth > 8 || FAILED(object->get_accChildCount(&count)) || count <= 0) {
        return;
    }
    std::vector<VARIANT> children(static_cast<std::size_t>(count));
    LONG obtained = 0;
    if (FAILED(AccessibleChildren(object, 0, count, children.data(), &obtained))) {
        out += std::string(static_cast<std::size_t>(depth + 1) * 2, ' ') + "(no children)\n";
        return;
    }
    for (LONG i = 0; i < obtained; ++i) {
        VARIANT& child = children[static_cast<std::size_t>(i)];
        if (child.vt == VT_DISPATCH && child.pdispVal) {
            IAccessible* inner = nullptr;
            if (SUCCEEDED(child.pdispVal->QueryInterface(__uuidof(IAccessible),
                                                         reinterpret_cast<void**>(&inner)))) {
                Walk(inner, depth + 1, out);
                inner->Release();
            }
        } else if (child.vt == VT_I4) {
            out += std::string(static_cast<std::size_t>(depth + 1) * 2, ' ') +
                   Describe(object, child.lVal) + "\n";
        }
        VariantClear(&child);
    }
}

int Fail(const char* what) {
    std::fprintf(stderr, "access-probe: %s\n", what);
    return 1;
}
} // namespace

int main(int argc, char** argv) {
    const std::string mode = argc == 2 ? argv[1] : "";
    if (mode != "tree" && mode != "focus") {
        return Fail("usage: access-probe tree|focus");
    }
    if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {
        return Fail("COM cannot be initialised");
    }
    const HWND launcher = FindWindowW(L"TForm1", L"Quorbel");
    if (!launcher) {
        return Fail("no launcher window");
    }
    HWND target = launcher;
    if (mode == "focus") {
        GUITHREADINFO thread{};
        thread.cbSize = sizeof thread;
        if (!GetGUIThreadInfo(GetWindowThreadProcessId(launcher, nullptr), &thread)) {
            return Fail("the launcher's thread cannot be read");
        }
        if (!thread.hwndFocus) {
            std::fputs("none\n", stdout);
            return 0;
        }
        target = thread.hwndFocus;
    }
    IAccessible* object = nullptr;
    if (FAILED(AccessibleObjectFromWindow(target, static_cast<DWORD>(OBJID_CLIENT),
                                          __uuidof(IAccessible),
                                          reinterpret_cast<void**>(&object))) ||
        !object) {
        return Fail("no accessible object");
    }
    std::string out;
    if (mode == "tree") {
        Walk(object, 0, out);
    } else {
        out = Describe(object, CHILDID_SELF) + "\n";
    }
    object->Release();
    std::fputs(out.c_str(), stdout);
    return 0;
}
