#pragma once

#include <windows.h>

#include <oleacc.h>

// The few functions of oleacc.dll, oleaut32.dll and ole32.dll that the window's accessible
// objects need. They are loaded when a screen reader (or any other client of the accessibility
// interfaces) first asks the window for an object, so that a start without one loads none of
// them and the program imports only the DLLs it always needs.
struct AccessibilityLibrary {
    LRESULT(WINAPI* lresultFromObject)(REFIID, WPARAM, LPUNKNOWN) = nullptr;
    HRESULT(WINAPI* createStdAccessibleObject)(HWND, LONG, REFIID, void**) = nullptr;
    BSTR(WINAPI* sysAllocStringLen)(const OLECHAR*, UINT) = nullptr;
};

// The functions, loaded on the first call with COM initialised for the calling thread (the
// window's, a single-threaded apartment); nullptr when a library or a function is missing.
const AccessibilityLibrary* LoadAccessibilityLibrary();
