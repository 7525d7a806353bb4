// The user interface seam: message boxes and the few window calls made on other programs' windows.
#pragma once

#include <windows.h>

namespace platform {

// The function type of user32's MessageBoxTimeoutA, which is bound at run time by name.
using MessageBoxTimeoutAFunction = int(WINAPI*)(HWND owner, LPCSTR text, LPCSTR caption, UINT type,
                                                WORD language, DWORD milliseconds);

// Results and last error exactly as the user32 function of the same name gives them.
class UserInterface {
public:
    virtual ~UserInterface() = default;

    virtual int MessageBoxExA(HWND owner, LPCSTR text, LPCSTR caption, UINT type, WORD language) = 0;
    virtual int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) = 0;
    virtual int MessageBoxExW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type, WORD language) = 0;
    // Calls the run-time bound MessageBoxTimeoutA (the caller has found it with LoadLibrary and
    // GetProcAddress through the system seam).
    virtual int MessageBoxTimeoutA(MessageBoxTimeoutAFunction function, HWND owner, LPCSTR text,
                                   LPCSTR caption, UINT type, WORD language, DWORD milliseconds) = 0;

    virtual HWND FindWindowA(LPCSTR className, LPCSTR windowName) = 0;
    virtual BOOL ShowWindow(HWND window, int command) = 0;
    virtual BOOL BringWindowToTop(HWND window) = 0;
    virtual BOOL SetForegroundWindow(HWND window) = 0;
    virtual BOOL FlashWindow(HWND window, BOOL invert) = 0;
    virtual LRESULT SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) = 0;
};

} // namespace platform
