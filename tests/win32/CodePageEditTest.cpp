// An edit field kept to code page 1252: every way a text comes in goes through the same check,
// a refused change leaves the text and the selection as they were and is reported once, and a
// text that fits is taken as it is.

#include "win32/controls/CodePageEdit.h"

#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {
std::wstring WideText(HWND edit) {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(edit)) + 1, L'\0');
    text.resize(
        static_cast<std::size_t>(GetWindowTextW(edit, text.data(), static_cast<int>(text.size()))));
    return text;
}

std::pair<DWORD, DWORD> Selection(HWND edit) {
    DWORD start = 0;
    DWORD end = 0;
    SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    return {start, end};
}

// Handles the messages that the field posted to itself, as the message loop would.
void Pump() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

void PutOnClipboard(const std::wstring& text) {
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    const HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
    std::memcpy(GlobalLock(memory), text.c_str(), bytes);
    GlobalUnlock(memory);
    SetClipboardData(CF_UNICODETEXT, memory);
    CloseClipboard();
}

class CodePageEditTest : public testing::Test {
protected:
    void SetUp() override {
        edit = CreateWindowExA(0, "EDIT", "My Server", WS_POPUP | ES_AUTOHSCROLL, 0, 0, 200, 24,
                               nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
        ASSERT_TRUE(edit);
        KeepToCodePage(edit, 1252, [this](std::wstring_view character) {
            refused.emplace_back(character);
            if (onRefusal) {
                onRefusal();
            }
        });
        SendMessageW(edit, EM_SETSEL, 3, 5);
    }
    void TearDown() override { DestroyWindow(edit); }

    HWND edit = nullptr;
    std::vector<std::wstring> refused;
    std::function<void()> onRefusal;
};

TEST_F(CodePageEditTest, BecomesAUnicodeWindow) {
    EXPECT_TRUE(IsWindowUnicode(edit));
}

struct InputCase {
    const char* name;
    std::function<void(HWND)> put; // puts text into the field in one way
    const wchar_t* text;           // the field's text afterwards
    const wchar_t* refused;        // the refused character, nullptr for none
};

void PrintTo(const InputCase& c, std::ostream* out) {
    *out << c.name;
}

class CodePageInputTest : public CodePageEditTest, public testing::WithParamInterface<InputCase> {};

// Characters 3 and 4 ("Se") are selected when the text comes in.
TEST_P(CodePageInputTest, EveryWayInGoesThroughTheCheck) {
    const InputCase& c = GetParam();
    c.put(edit);
    Pump();
    EXPECT_EQ(WideText(edit), c.text);
    if (c.refused) {
        ASSERT_EQ(refused.size(), 1U);
        EXPECT_EQ(refused[0], c.refused);
        EXPECT_EQ(Selection(edit), std::make_pair(DWORD{3}, DWORD{5}));
    } else {
        EXPECT_TRUE(refused.empty());
    }
    // The field is not left marked as changed, and goes on taking text that fits.
    SendMessageW(edit, WM_CHAR, L'!', 0);
    EXPECT_NE(WideText(edit).find(L'!'), std::wstring::npos);
    EXPECT_EQ(refused.size(), c.refused ? 1U : 0U);
}

const auto character = [](wchar_t typed) {
    return [typed](HWND edit) { SendMessageW(edit, WM_CHAR, typed, 0); };
};
const auto replacement = [](const wchar_t* text) {
    return [text](HWND edit) {
        SendMessageW(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text));
    };
};
const auto paste = [](const wchar_t* text) {
    return [text](HWND edit) {
        PutOnClipboard(text);
        SendMessageW(edit, WM_PASTE, 0, 0);
    };
};

INSTANTIATE_TEST_SUITE_P(
    Cases, CodePageInputTest,
    testing::Values(
        InputCase{"TypedCyrillic", character(L'\u0414'), L"My Server", L"\u0414"},
        InputCase{"TypedAccent", character(L'\u00e9'), L"My \u00e9rver", nullptr},
        InputCase{"TypedEuro", character(L'\u20ac'), L"My \u20acrver", nullptr},
        // A look-alike ("a") is no stand-in for the typed letter.
        InputCase{"TypedBestFit", character(L'\u0101'), L"My Server", L"\u0101"},
        InputCase{"InputMethodCharacter",
                  [](HWND edit) { SendMessageW(edit, WM_IME_CHAR, L'\u6771', 0); }, L"My Server",
                  L"\u6771"},
        // What input methods and dropped texts go through.
        InputCase{"ReplacedSelection", replacement(L"\u6771\u4eac"), L"My Server", L"\u6771"},
        InputCase{"ReplacedSurrogatePair", replacement(L"x\U0001F600"), L"My Server",
                  L"\U0001F600"},
        InputCase{"PastedMixed", paste(L"\u0421\u0435\u0440\u0432\u0435\u0440 \u6771 caf\u00e9"),
                  L"My Server", L"\u0421"},
        InputCase{"PastedWestern", paste(L"Caf\u00e9 \u20ac "), L"My Caf\u00e9 \u20ac rver",
                  nullptr},
        InputCase{"SetText",
                  [](HWND edit) {
                      EXPECT_FALSE(SetWindowTextW(edit, L"\u041c\u043e\u0441\u043a\u0432\u0430"));
                  },
                  L"My Server", L"\u041c"},
        // Undoing works as before, the check between the keys notwithstanding.
        InputCase{"TypedThenUndone",
                  [](HWND edit) {
                      SendMessageW(edit, WM_CHAR, L'x', 0);
                      SendMessageW(edit, EM_UNDO, 0, 0);
                  },
                  L"My Server", nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// While the error box of one refusal shows, its message loop may hand the field more refused
// input (keys pressed fast): that is undone too, without a second box.
TEST_F(CodePageEditTest, NoSecondReportWhileTheFirstShows) {
    onRefusal = [this] {
        onRefusal = nullptr;
        SendMessageW(edit, WM_CHAR, L'\u0416', 0);
        SendMessageW(edit, WM_CHAR, L'z', 0);
    };
    SendMessageW(edit, WM_CHAR, L'\u0414', 0);
    EXPECT_EQ(refused, std::vector<std::wstring>{L"\u0414"});
    EXPECT_EQ(WideText(edit), L"My zrver");
    SendMessageW(edit, WM_CHAR, L'\u0416', 0);
    EXPECT_EQ(refused.size(), 2U);
}

// A long pasted text is checked whole: one foreign character at its end refuses all of it. Its
// length is past what 16 bits count; Wine's edit control takes a time that grows with the square
// of it.
TEST_F(CodePageEditTest, LongPasteWithOneForeignCharacter) {
    SendMessageW(edit, EM_SETLIMITTEXT, 0, 0);
    const std::size_t length = 70'000;
    std::wstring text(length, L'a');
    text += L'\u0414';
    PutOnClipboard(text);
    SendMessageW(edit, WM_PASTE, 0, 0);
    EXPECT_EQ(WideText(edit), L"My Server");
    text.pop_back();
    PutOnClipboard(text);
    SendMessageW(edit, WM_PASTE, 0, 0);
    EXPECT_EQ(WideText(edit).size(), length + 7);
    EXPECT_EQ(refused.size(), 1U);
}

// Where this system's code page is 1252, the ANSI texts of the window come back byte for byte,
// also the bytes without a letter.
TEST_F(CodePageEditTest, AnsiTextsComeBackByteForByte) {
    if (GetACP() != 1252) {
        GTEST_SKIP() << "the system's code page is " << GetACP();
    }
    const std::string bytes = "Caf\xE9 \x80 \x81\x8D\x8F\x90\x9D \xFF";
    ASSERT_TRUE(SetWindowTextA(edit, bytes.c_str()));
    std::string back(bytes.size() + 1, '\0');
    back.resize(
        static_cast<std::size_t>(GetWindowTextA(edit, back.data(), static_cast<int>(back.size()))));
    EXPECT_EQ(back, bytes);
    EXPECT_TRUE(refused.empty());
}
} // namespace
