/*
 * Answers a screen reader's questions about windows that were given a part. SetAccessiblePart
 * stores the part in a table keyed by window handle and puts AccessibleProcedure in front of the
 * window's own procedure. That procedure answers WM_GETOBJECT for the client area with a new
 * WindowObject, and hands the other messages to the earlier procedure. The object's methods go
 * through OnPart or OnChild, which check the out parameter, find the part and sort the child id
 * before the answer is worked out. The table entry goes at WM_NCDESTROY, after which objects still
 * held elsewhere find no part.
 */
#include "win32/AccessibleWindow.h"

#include "launch/windows/CodePageText.h"
#include "win32/AccessibilityLibrary.h"
#include "win32/controls/WindowText.h"

#include <oleidl.h>

#include <cstddef>
#include <memory>
#include <unordered_map>
#include <utility>

namespace {
// What a window with a part keeps: the part, and the window procedure that it had before.
struct PartEntry {
    AccessiblePart part;
    // Must be called through CallWindowProc, since Windows may give a handle here instead of the
    // procedure's real address.
    WNDPROC original = nullptr;
    bool unicode = false; // the procedure before takes Unicode messages
};

// The windows with parts. Only the window's thread reaches them (the objects' calls from other
// processes arrive there too, through the window's messages), and a table of the process's own
// spares each message a trip to the window system that a window property would take under Wine.
std::unordered_map<HWND, std::unique_ptr<PartEntry>>& PartEntries() {
    // Each entry lies behind its own pointer, so its address stays the same when the table grows;
    // SetAccessiblePart writes through such a pointer after the insertion.
    static std::unordered_map<HWND, std::unique_ptr<PartEntry>> entries;
    return entries;
}

// Null for a window without a part, and for a handle that no longer names a window even if an
// entry for it is still in the table. The pointer must not be kept beyond the call, as
// WM_NCDESTROY erases the entry.
PartEntry* EntryOf(HWND window) {
    const auto found = PartEntries().find(window);
    return found != PartEntries().end() && IsWindow(window) ? found->second.get() : nullptr;
}

// A string for the caller, which frees it; S_FALSE and none for an empty one.
HRESULT Give(const std::wstring& text, BSTR* out) {
    *out = nullptr;
    if (text.empty()) {
        return S_FALSE;
    }
    // The caller frees the string with SysFreeString, so it has to come from the matching
    // allocator. A missing library is reported like a failed allocation.
    const AccessibilityLibrary* library = LoadAccessibilityLibrary();
    *out =
        library ? library->sysAllocStringLen(text.data(), static_cast<UINT>(text.size())) : nullptr;
    return *out ? S_OK : E_OUTOFMEMORY;
}

void SetInteger(VARIANT* out, LONG value) {
    out->vt = VT_I4;
    out->lVal = value;
}

// Writes the tag alone and releases nothing: an out parameter may hold uninitialised memory, and
// VariantClear could then free a stray pointer.
void SetEmpty(VARIANT* out) {
    out->vt = VT_EMPTY;
}

// The roles that WindowState reports as focusable while the window is enabled; accSelect sets the
// focus only where that state is present.
bool Focusable(long role) {
    return role == ROLE_SYSTEM_TEXT || role == ROLE_SYSTEM_COMBOBOX ||
           role == ROLE_SYSTEM_PUSHBUTTON || role == ROLE_SYSTEM_RADIOBUTTON;
}

// Works in screen coordinates. PtInRect leaves out the right and bottom edges: a window from x =
// 10 to x = 20 contains 19 but not 20. A window whose rectangle cannot be read contains nothing.
bool Contains(HWND window, POINT screen) {
    RECT r{};
    return GetWindowRect(window, &r) && PtInRect(&r, screen);
}

// The IAccessible of one window with a part. It holds the window's handle only and reads the
// part and the window afresh at each call, so that it stays harmless when a screen reader keeps
// it after the window is gone: every call then fails.
class WindowObject final : public IAccessible, public IOleWindow {
public:
    explicit WindowObject(HWND window) : window_(window) {}

    // A new object for `window`: the program's own where the window has a part, the system's
    // otherwise; nullptr when none can be made.
    static IDispatch* For(HWND window) {
        if (EntryOf(window)) {
            return new WindowObject(window);
        }
        const AccessibilityLibrary* library = LoadAccessibilityLibrary();
        void* object = nullptr;
        if (!library || FAILED(library->createStdAccessibleObject(window, OBJID_CLIENT,
                                                                  __uuidof(IDispatch), &object))) {
            return nullptr;
        }
        return static_cast<IDispatch*>(object);
    }

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override {
        if (!object) {
            return E_POINTER;
        }
        // Both bases derive from IUnknown, so the cast has to choose one. It must be the same one
        // each time, because COM clients compare IUnknown pointers to tell whether two interfaces
        // belong to one object.
        if (id == __uuidof(IUnknown) || id == __uuidof(IDispatch) || id == __uuidof(IAccessible)) {
            *object = static_cast<IAccessible*>(this);
        } else if (id == __uuidof(IOleWindow)) {
            *object = static_cast<IOleWindow*>(this);
        } else {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        // The pointer handed out carries a reference of its own, which the caller releases.
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override {
        return static_cast<ULONG>(InterlockedIncrement(&references_));
    }
    ULONG STDMETHODCALLTYPE Release() override {
        // The count is kept in a local because `references_` no longer exists once the object has
        // deleted itself.
        const LONG left = InterlockedDecrement(&references_);
        if (left == 0) {
            delete this;
        }
        return static_cast<ULONG>(left);
    }

    // IDispatch: no type information, as the system's own objects.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
        if (!count) {
            return E_POINTER;
        }
        *count = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                     UINT*) override {
        return E_NOTIMPL;
    }

    // IOleWindow: the window, which WindowFromAccessibleObject asks for.
    HRESULT STDMETHODCALLTYPE GetWindow(HWND* window) override {
        if (!window) {
            return E_POINTER;
        }
        *window = window_;
        return Part() ? S_OK : E_FAIL;
    }
    HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }

    // IAccessible
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
        return OnPart(parent, [&](const AccessiblePart& part) {
            // For decides which kind of object the parent gets: the program's own if the parent
            // has a part too, the system's otherwise.
            if (part.parent) {
                *parent = For(part.parent);
                return *parent ? S_OK : E_FAIL;
            }
            // The top: the system's object of the whole window.
            const AccessibilityLibrary* library = LoadAccessibilityLibrary();
            void* object = nullptr;
            if (!library || FAILED(library->createStdAccessibleObject(
                                window_, OBJID_WINDOW, __uuidof(IDispatch), &object))) {
                // OnPart has already set `*parent` to null, so the client sees a window without a
                // parent and not a failed call.
                return S_FALSE;
            }
            *parent = static_cast<IDispatch*>(object);
            return S_OK;
        });
    }

    HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* count) override {
        // Child windows and elements are counted together. With three child windows and no
        // elements the count is 3, and get_accChild takes the ids 1 to 3.
        return OnPart(count, [&](const AccessiblePart& part) {
            *count = static_cast<LONG>(Children(part).size() + Items(part).size());
            return S_OK;
        });
    }

    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** object) override {
        return OnPart(object, [&](const AccessiblePart& part) {
            const std::vector<HWND> children = Children(part);
            // An id of another type becomes -1, which lies outside the range tested next; Item
            // refuses it as well, so it ends in E_INVALIDARG.
            const LONG id = child.vt == VT_I4 ? child.lVal : -1;
            // Ids count from 1 and the vector from 0: id 2 of three children gives children[1]. Id
            // 0, the window itself, passes both tests by and is refused at the end.
            if (id >= 1 && static_cast<std::size_t>(id) <= children.size()) {
                *object = For(children[static_cast<std::size_t>(id) - 1]);
                return *object ? S_OK : E_FAIL;
            }
            if (Item(part, child) >= 0) {
                return S_FALSE; // an element without an object of its own
            }
            return E_INVALIDARG;
        });
    }

    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
        return OnChild(
            name, child,
            [&](const AccessiblePart& part) {
                // A name set in the part takes precedence, its bytes read as ANSI code page text;
                // the window's own text serves only when the part has none.
                return Give(part.name.empty() ? WideWindowText(window_)
                                              : TextOfBytes(part.name, CP_ACP),
                            name);
            },
            [&](const AccessiblePart& part, int item) {
                // OnChild checked the index against an earlier call of the part's `items`, and
                // this line calls it again. The callback must therefore not return fewer elements
                // within one request.
                return Give(TextOfBytes(Items(part)[static_cast<std::size_t>(item)].name, CP_ACP),
                            name);
            });
    }

    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
        return OnChild(
            value, child,
            [&](const AccessiblePart& part) {
                if (part.role == ROLE_SYSTEM_TEXT) {
                    // A password field keeps its text to itself, as Windows' own edit object does.
                    if (GetWindowLongPtrW(window_, GWL_STYLE) & ES_PASSWORD) {
                        // A refusal differs from S_FALSE, which would tell the client that the
                        // field has no value at all.
                        return E_ACCESSDENIED;
                    }
                    return Give(WideWindowText(window_), value);
                }
                // The window text of a combo box is what its edit field or closed box shows, so no
                // separate query of the chosen entry is needed.
                if (part.role == ROLE_SYSTEM_COMBOBOX) {
                    return Give(WideWindowText(window_), value);
                }
                return S_FALSE;
            },
            [](const AccessiblePart&, int) { return S_FALSE; });
    }

    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override {
        return OnChild(
            description, child,
            [&](const AccessiblePart& part) {
                return Give(TextOfBytes(part.description, CP_ACP), description);
            },
            [](const AccessiblePart&, int) { return S_FALSE; });
    }

    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
        return OnChild(
            role, child,
            [&](const AccessiblePart& part) {
                SetInteger(role, part.role);
                return S_OK;
            },
            [&](const AccessiblePart& part, int) {
                SetInteger(role, part.itemRole);
                return S_OK;
            });
    }

    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
        // Worked out once for both cases, since an element is invisible together with its window
        // and WindowState leaves visibility out. For a window that is gone this gives the
        // invisible flag, but OnChild then answers E_FAIL and the value is not used.
        const LONG shown = IsWindowVisible(window_) ? 0 : STATE_SYSTEM_INVISIBLE;
        return OnChild(
            state, child,
            [&](const AccessiblePart& part) {
                SetInteger(state, shown | WindowState(part));
                return S_OK;
            },
            [&](const AccessiblePart& part, int item) {
                const bool selected = Items(part)[static_cast<std::size_t>(item)].selected;
                SetInteger(state, shown | STATE_SYSTEM_SELECTABLE |
                                      (selected ? STATE_SYSTEM_SELECTED : 0));
                return S_OK;
            });
    }

    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT, BSTR* help) override {
        return OnPart(help, [](const AccessiblePart&) { return S_FALSE; });
    }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT, LONG* topic) override {
        // This call does not go through OnPart, so each pointer is tested here, and a missing one
        // is passed over without an error.
        if (file) {
            *file = nullptr;
        }
        if (topic) {
            *topic = -1;
        }
        return DISP_E_MEMBERNOTFOUND;
    }
    // No control has an access key.
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT, BSTR* shortcut) override {
        return OnPart(shortcut, [](const AccessiblePart&) { return S_FALSE; });
    }

    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* focused) override {
        return OnPart(focused, [&](const AccessiblePart& part) {
            // GetFocus sees only the calling thread's focus. That suffices because the calls run
            // on the window's thread; when the focus is in another program's window the result is
            // null.
            const HWND focus = GetFocus();
            if (!focus) {
                return S_FALSE;
            }
            if (focus == window_) {
                SetInteger(focused, CHILDID_SELF);
                return S_OK;
            }
            for (const HWND child : Children(part)) {
                // IsChild reaches deeper levels too. When the focus is in the edit field inside a
                // combo box, the combo box is reported, as it is the one listed among the
                // children.
                if (child == focus || IsChild(child, focus)) {
                    focused->vt = VT_DISPATCH;
                    focused->pdispVal = For(child);
                    return focused->pdispVal ? S_OK : E_FAIL;
                }
            }
            return S_FALSE;
        });
    }

    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* selection) override {
        return OnPart(selection, [&](const AccessiblePart& part) {
            const std::vector<AccessibleItem> items = Items(part);
            for (std::size_t i = 0; i < items.size(); ++i) {
                // The first selected element ends the search, so one id is returned even if
                // several are marked. Index 0 is given as id 1, because 0 means the window itself.
                if (items[i].selected) {
                    SetInteger(selection, static_cast<LONG>(i + 1));
                    return S_OK;
                }
            }
            return S_FALSE;
        });
    }

    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
        return OnChild(
            action, child,
            [&](const AccessiblePart& part) {
                // The two roles named here are those for which accDoDefaultAction posts a click;
                // for the others it returns DISP_E_MEMBERNOTFOUND. Keep both in step when a role
                // gains an action.
                switch (part.role) {
                case ROLE_SYSTEM_PUSHBUTTON:
                    return Give(L"Press", action);
                case ROLE_SYSTEM_RADIOBUTTON:
                    return Give(L"Check", action);
                default:
                    return S_FALSE;
                }
            },
            [&](const AccessiblePart&, int) { return Give(L"Switch", action); });
    }

    HRESULT STDMETHODCALLTYPE accSelect(LONG flags, VARIANT child) override {
        return OnChild(
            child,
            [&](const AccessiblePart& part) {
                // WindowState grants the focusable bit only to an enabled window, so this one test
                // also keeps the focus away from a disabled control. SetFocus works only on the
                // thread that owns the window, which is where these calls arrive.
                if ((flags & SELFLAG_TAKEFOCUS) && (WindowState(part) & STATE_SYSTEM_FOCUSABLE) &&
                    IsWindowVisible(window_)) {
                    SetFocus(window_);
                    return S_OK;
                }
                return S_FALSE;
            },
            [&](const AccessiblePart& part, int item) {
                // `chooseItem` gets the index from 0, not the client's id. A call with other
                // selection flags alone changes nothing and gives S_FALSE.
                if ((flags & SELFLAG_TAKESELECTION) && part.chooseItem) {
                    part.chooseItem(item);
                    return S_OK;
                }
                return S_FALSE;
            });
    }

    HRESULT STDMETHODCALLTYPE accLocation(LONG* left, LONG* top, LONG* width, LONG* height,
                                          VARIANT child) override {
        // OnPart clears a single out parameter, so the four of this call are checked and cleared
        // here, before the part is looked up.
        if (!left || !top || !width || !height) {
            return E_POINTER;
        }
        *left = *top = *width = *height = 0;
        // Turns edges into sizes: a rectangle from (100, 50) to (180, 70) is given as left 100,
        // top 50, width 80 and height 20.
        const auto give = [&](const RECT& r) {
            *left = r.left;
            *top = r.top;
            *width = r.right - r.left;
            *height = r.bottom - r.top;
            return S_OK;
        };
        return OnChild(
            child,
            [&](const AccessiblePart&) {
                RECT r{};
                GetWindowRect(window_, &r);
                return give(r);
            },
            [&](const AccessiblePart& part, int item) {
                RECT r = Items(part)[static_cast<std::size_t>(item)].bounds;
                // Element bounds are relative to the client area, while the client expects screen
                // coordinates. Taking the rectangle as two points moves both corners in one call.
                MapWindowPoints(window_, HWND_DESKTOP, reinterpret_cast<POINT*>(&r), 2);
                return give(r);
            });
    }

    HRESULT STDMETHODCALLTYPE accNavigate(LONG direction, VARIANT start, VARIANT* end) override {
        return OnChild(
            end, start,
            [&](const AccessiblePart& part) { return NavigateFromSelf(part, direction, end); },
            [&](const AccessiblePart& part, int item) {
                const int count = static_cast<int>(Items(part).size());
                // Directions other than next and previous become -1, the same value as a step back
                // from the first element, so the range check below answers S_FALSE for both.
                const int next = direction == NAVDIR_NEXT       ? item + 1
                                 : direction == NAVDIR_PREVIOUS ? item - 1
                                                                : -1;
                if (next < 0 || next >= count) {
                    return S_FALSE;
                }
                // Back from index to id: from id 2 of three elements, `item` is 1, `next` is 2 and
                // the answer is id 3.
                SetInteger(end, next + 1);
                return S_OK;
            });
    }

    HRESULT STDMETHODCALLTYPE accHitTest(LONG x, LONG y, VARIANT* hit) override {
        return OnPart(hit, [&](const AccessiblePart& part) {
            const POINT screen{x, y};
            if (!Contains(window_, screen)) {
                return S_FALSE;
            }
            for (const HWND child : Children(part)) {
                // A hidden child still has a rectangle and would otherwise cover what is really
                // visible at that point. Where children overlap, the first in the list is taken.
                if (IsWindowVisible(child) && Contains(child, screen)) {
                    hit->vt = VT_DISPATCH;
                    hit->pdispVal = For(child);
                    return hit->pdispVal ? S_OK : E_FAIL;
                }
            }
            // Element bounds are in client coordinates, so the point is converted once before the
            // loop. Child windows were compared in screen coordinates and need the unconverted
            // point.
            POINT client = screen;
            ScreenToClient(window_, &client);
            const std::vector<AccessibleItem> items = Items(part);
            for (std::size_t i = 0; i < items.size(); ++i) {
                if (PtInRect(&items[i].bounds, client)) {
                    SetInteger(hit, static_cast<LONG>(i + 1));
                    return S_OK;
                }
            }
            // The point is inside the window but on none of its visible children or elements, so
            // the answer is the window itself.
            SetInteger(hit, CHILDID_SELF);
            return S_OK;
        });
    }

    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
        return OnChild(
            child,
            [&](const AccessiblePart& part) {
                if (part.role != ROLE_SYSTEM_PUSHBUTTON && part.role != ROLE_SYSTEM_RADIOBUTTON) {
                    return DISP_E_MEMBERNOTFOUND;
                }
                // A posted BM_CLICK does not pass through mouse input, which would skip a hidden
                // or disabled control, so that condition has to be tested here.
                if (!IsWindowVisible(window_) || !IsWindowEnabled(window_)) {
                    return S_FALSE;
                }
                // Posted, as a click would come: the press runs after the screen reader's call
                // returns.
                PostMessageW(window_, BM_CLICK, 0, 0);
                return S_OK;
            },
            [](const AccessiblePart& part, int item) {
                if (!part.chooseItem) {
                    return DISP_E_MEMBERNOTFOUND;
                }
                // Unlike the posted click, this runs at once: the choice has been made by the time
                // the client's call returns, and the callback must not wait for the client.
                part.chooseItem(item);
                return S_OK;
            });
    }

    HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT, BSTR) override { return E_NOTIMPL; }

private:
    // Private, so that the object can only go through Release; it has to be created with `new` and
    // cannot live on the stack.
    ~WindowObject() = default;

    const AccessiblePart* Part() const {
        const PartEntry* entry = EntryOf(window_);
        return entry ? &entry->part : nullptr;
    }

    // Clears an out parameter before an answer; false when the caller gave none.
    template <typename Out> static bool Cleared(Out* out) {
        if (out) {
            Clear(*out);
        }
        return out != nullptr;
    }
    static void Clear(VARIANT& out) { SetEmpty(&out); }
    // Zero for a number and null for a BSTR or an interface pointer. A VARIANT takes the overload
    // above, as a plain function wins over a template with an equal match.
    template <typename Value> static void Clear(Value& out) { out = Value{}; }

    // `answer(part)` with the window's part; E_FAIL once the part is gone. With `out`, that out
    // parameter is cleared first (E_POINTER without it).
    template <typename Answer> HRESULT OnPart(Answer answer) const {
        const AccessiblePart* part = Part();
        return part ? answer(*part) : E_FAIL;
    }
    template <typename Out, typename Answer> HRESULT OnPart(Out* out, Answer answer) const {
        // The out parameter is judged before the part: a null pointer gives E_POINTER even when
        // the window is already gone, and a call that then fails with E_FAIL still leaves a
        // cleared value behind.
        return Cleared(out) ? OnPart(answer) : E_POINTER;
    }
    // As OnPart, for a call about one child id: `self(part)` for the window itself,
    // `element(part, index)` for one of its elements, E_INVALIDARG for an id that names neither.
    template <typename Self, typename Element>
    HRESULT OnChild(const VARIANT& child, Self self, Element element) const {
        return OnPart([&](const AccessiblePart& part) {
            if (IsSelf(child)) {
                return self(part);
            }
            // Item has done the range check, so `element` may use the index on the part's elements
            // directly.
            const int item = Item(part, child);
            return item >= 0 ? element(part, item) : E_INVALIDARG;
        });
    }
    template <typename Out, typename Self, typename Element>
    HRESULT OnChild(Out* out, const VARIANT& child, Self self, Element element) const {
        return Cleared(out) ? OnChild(child, self, element) : E_POINTER;
    }

    // accNavigate from the window itself: to its first or last child, or to its sibling before
    // or after it.
    HRESULT NavigateFromSelf(const AccessiblePart& part, LONG direction, VARIANT* end) const {
        const std::vector<HWND> children = Children(part);
        const std::size_t items = Items(part).size();
        if (direction == NAVDIR_FIRSTCHILD || direction == NAVDIR_LASTCHILD) {
            const bool first = direction == NAVDIR_FIRSTCHILD;
            // Child windows come before elements, which are reached from here only if the part has
            // no child windows.
            if (!children.empty()) {
                end->vt = VT_DISPATCH;
                end->pdispVal = For(first ? children.front() : children.back());
                return end->pdispVal ? S_OK : E_FAIL;
            }
            if (items > 0) {
                // With four elements the first child is id 1 and the last is id 4.
                SetInteger(end, first ? 1 : static_cast<LONG>(items));
                return S_OK;
            }
            return S_FALSE;
        }
        if (direction == NAVDIR_NEXT || direction == NAVDIR_PREVIOUS) {
            // Siblings are known only through the parent's part. Without a parent, or with one
            // that has no part, the list stays empty and the answer is S_FALSE.
            const AccessiblePart* parent =
                EntryOf(part.parent) ? &EntryOf(part.parent)->part : nullptr;
            const std::vector<HWND> siblings = parent ? Children(*parent) : std::vector<HWND>{};
            for (std::size_t i = 0; i < siblings.size(); ++i) {
                if (siblings[i] != window_) {
                    continue;
                }
                // In a list of three, the step after index 2 gives 3, which fails the check below
                // just as the step before index 0 does.
                const std::size_t next = direction == NAVDIR_NEXT ? i + 1 : i - 1;
                if (next < siblings.size()) { // before the first wraps to a huge number
                    end->vt = VT_DISPATCH;
                    end->pdispVal = For(siblings[next]);
                    return end->pdispVal ? S_OK : E_FAIL;
                }
            }
        }
        return S_FALSE;
    }

    // The callback is optional, and a part without it has no child windows. The list is fetched
    // anew at each call, so it follows changes in the window.
    static std::vector<HWND> Children(const AccessiblePart& part) {
        return part.children ? part.children() : std::vector<HWND>{};
    }
    static std::vector<AccessibleItem> Items(const AccessiblePart& part) {
        return part.items ? part.items() : std::vector<AccessibleItem>{};
    }
    // The type is tested too, so an empty VARIANT does not pass for the window itself; OnChild
    // refuses it with E_INVALIDARG.
    static bool IsSelf(const VARIANT& child) {
        return child.vt == VT_I4 && child.lVal == CHILDID_SELF;
    }
    // The index (from 0) of the element that the child id names; -1 for none.
    static int Item(const AccessiblePart& part, const VARIANT& child) {
        // With three elements the ids 1 to 3 give the indexes 0 to 2, and the ids 0 and 4 give -1.
        const LONG count = static_cast<LONG>(Items(part).size());
        return child.vt == VT_I4 && child.lVal >= 1 && child.lVal <= count
                   ? static_cast<int>(child.lVal - 1)
                   : -1;
    }

    // The state of the window itself, but for its visibility.
    LONG WindowState(const AccessiblePart& part) const {
        const LONG_PTR style = GetWindowLongPtrW(window_, GWL_STYLE);
        const HWND focus = GetFocus();
        LONG state = 0;
        if (!IsWindowEnabled(window_)) {
            state |= STATE_SYSTEM_UNAVAILABLE;
        } else if (Focusable(part.role)) {
            state |= STATE_SYSTEM_FOCUSABLE;
        }
        // A combo box has the focus while its edit field has it.
        if (focus &&
            (focus == window_ || (part.role == ROLE_SYSTEM_COMBOBOX && IsChild(window_, focus)))) {
            state |= STATE_SYSTEM_FOCUSED;
        }
        // The low style bits mean different things for each control class, so they are read only
        // once the role has told which kind of control this is.
        switch (part.role) {
        case ROLE_SYSTEM_PUSHBUTTON:
            // The button type is a number within the masked bits and not a flag of its own, so it
            // has to be cut out and compared whole.
            if ((style & BS_TYPEMASK) == BS_DEFPUSHBUTTON) {
                state |= STATE_SYSTEM_DEFAULT;
            }
            break;
        case ROLE_SYSTEM_RADIOBUTTON:
            // The check mark is not part of the window style, so the control itself is asked.
            if (SendMessageW(window_, BM_GETCHECK, 0, 0) == BST_CHECKED) {
                state |= STATE_SYSTEM_CHECKED;
            }
            break;
        case ROLE_SYSTEM_TEXT:
            if (style & ES_PASSWORD) {
                state |= STATE_SYSTEM_PROTECTED;
            }
            if (style & ES_READONLY) {
                state |= STATE_SYSTEM_READONLY;
            }
            break;
        case ROLE_SYSTEM_COMBOBOX:
            state |= SendMessageW(window_, CB_GETDROPPEDSTATE, 0, 0) ? STATE_SYSTEM_EXPANDED
                                                                     : STATE_SYSTEM_COLLAPSED;
            break;
        case ROLE_SYSTEM_STATICTEXT:
            state |= STATE_SYSTEM_READONLY;
            break;
        default:
            break;
        }
        return state;
    }

    HWND window_;
    // A new object already counts one reference, which belongs to whoever called `new`: For passes
    // it on to its caller, and AnswerObjectRequest releases it after the hand-over.
    LONG references_ = 1;
};

// The answer to WM_GETOBJECT for the window's client: its object, handed over by oleacc; 0 (the
// system's own object) when the accessibility libraries cannot be had.
LRESULT AnswerObjectRequest(HWND window, WPARAM w) {
    const AccessibilityLibrary* library = LoadAccessibilityLibrary();
    if (!library) {
        return 0;
    }
    auto* object = new WindowObject(window);
    const LRESULT answer =
        library->lresultFromObject(__uuidof(IAccessible), w, static_cast<IAccessible*>(object));
    // Gives up the reference from `new`. After a successful hand-over oleacc keeps its own for the
    // client; after a failed one this call deletes the object.
    object->Release();
    // LresultFromObject reports failure as a negative error code. As 0 it makes
    // AccessibleProcedure pass the request on, so that a client does not get the error in place of
    // an object.
    return answer > 0 ? answer : 0;
}

LRESULT CALLBACK AccessibleProcedure(HWND window, UINT message, WPARAM w, LPARAM l) {
    const auto found = PartEntries().find(window);
    if (found == PartEntries().end()) {
        // AccessibleProcedure is not taken off the window when its entry is erased, so a message
        // that still came afterwards would find no earlier procedure to call.
        return DefWindowProcW(window, message, w, l);
    }
    // Both values are copied out first, because WM_NCDESTROY erases the entry below and still has
    // to reach the earlier procedure after that.
    const WNDPROC original = found->second->original;
    const bool unicode = found->second->unicode;
    // The object id is a 32-bit negative number, -4 for OBJID_CLIENT, and may arrive in a 64-bit
    // LPARAM without its sign extended. Cutting it to 32 bits and reading it as signed makes both
    // forms compare equal.
    if (message == WM_GETOBJECT && static_cast<LONG>(static_cast<DWORD>(l)) == OBJID_CLIENT) {
        if (const LRESULT answer = AnswerObjectRequest(window, w)) {
            return answer;
        }
    } else if (message == WM_NCDESTROY) {
        // WM_NCDESTROY is the last message of a window. Erasing here destroys the part with its
        // callbacks and keeps a later window with the same handle value from inheriting them.
        PartEntries().erase(found);
    }
    // The call has to match the character set recorded when the procedure was replaced, or text
    // carried by messages would be taken in the wrong encoding.
    return unicode ? CallWindowProcW(original, window, message, w, l)
                   : CallWindowProcA(original, window, message, w, l);
}
} // namespace

void SetAccessiblePart(HWND window, AccessiblePart part) {
    // A further call for the same window replaces the part and leaves the procedure alone.
    // Installing it twice would store AccessibleProcedure as its own `original`, and each message
    // passed on would come back to it without end.
    if (PartEntry* entry = EntryOf(window)) {
        entry->part = std::move(part);
        return;
    }
    auto made = std::make_unique<PartEntry>();
    made->part = std::move(part);
    // Read before the procedure is replaced, because SetWindowLongPtrW would itself turn an ANSI
    // window into a Unicode one.
    made->unicode = IsWindowUnicode(window) != FALSE;
    // The plain pointer is taken before the move, which leaves `made` empty; `original` can be
    // filled in only after the procedure has been exchanged.
    PartEntry* entry = made.get();
    PartEntries()[window] = std::move(made);
    // The window keeps its character set: only the object request is answered here, and every
    // other message goes on unchanged.
    if (entry->unicode) {
        entry->original = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(
            window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(AccessibleProcedure)));
    } else {
        entry->original = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(
            window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(AccessibleProcedure)));
    }
}
