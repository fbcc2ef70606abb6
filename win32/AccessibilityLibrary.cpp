/*
 * Looks the functions up at run time, joining the calling thread to COM on the way, and keeps the
 * outcome of the first attempt, success or failure, for the life of the process.
 */
#include "win32/AccessibilityLibrary.h"

namespace {
template <typename Function>
bool FindFunction(HMODULE library, const char* name, Function& function) {
    // A library that failed to load arrives here as a null handle and counts as a missing
    // function, so callers need no check of their own after LoadLibraryW.
    function = reinterpret_cast<Function>(
        reinterpret_cast<void (*)()>(library ? GetProcAddress(library, name) : nullptr));
    return function != nullptr;
}

AccessibilityLibrary LoadAccessibilityFunctions() {
    AccessibilityLibrary functions;
    const HMODULE com = LoadLibraryW(L"ole32.dll");
    HRESULT(WINAPI * initialise)(void*, DWORD) = nullptr;
    // The objects are handed across processes through COM, which the thread must have joined;
    // a thread that had joined it already keeps its apartment.
    if (!FindFunction(com, "CoInitializeEx", initialise)) {
        return {};
    }
    if (const HRESULT joined = initialise(nullptr, COINIT_APARTMENTTHREADED);
        FAILED(joined) && joined != RPC_E_CHANGED_MODE) {
        return {};
    }
    const HMODULE accessibility = LoadLibraryW(L"oleacc.dll");
    const HMODULE automation = LoadLibraryW(L"oleaut32.dll");
    if (!FindFunction(accessibility, "LresultFromObject", functions.lresultFromObject) ||
        !FindFunction(accessibility, "CreateStdAccessibleObject",
                      functions.createStdAccessibleObject) ||
        !FindFunction(automation, "SysAllocStringLen", functions.sysAllocStringLen)) {
        return {};
    }
    return functions;
}
} // namespace

const AccessibilityLibrary* LoadAccessibilityLibrary() {
    static const AccessibilityLibrary functions = LoadAccessibilityFunctions();
    // One pointer stands for all three: each failure returns an empty structure, so this one is
    // set only when every lookup succeeded.
    return functions.lresultFromObject ? &functions : nullptr;
}
