// The real user interface: each call forwards to user32.
#include "platform/win32/win32_platform.h"

namespace platform::win32 {

// Returns the ID of the button pressed, or 0 when the box cannot be shown; language selects the
// language of the button texts.
int Win32UserInterface::MessageBoxExA(HWND owner, LPCSTR text, LPCSTR caption, UINT type, WORD language) {
    return ::MessageBoxExA(owner, text, caption, type, language);
}
int Win32UserInterface::MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
    return ::MessageBoxA(owner, text, caption, type);
}
int Win32UserInterface::MessageBoxExW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type, WORD language) {
    return ::MessageBoxExW(owner, text, caption, type, language);
}
// The function arrives as a parameter instead of being linked from user32, so this class never
// binds it itself; it is called without a check and must not be null.
int Win32UserInterface::MessageBoxTimeoutA(MessageBoxTimeoutAFunction function, HWND owner, LPCSTR text,
                                           LPCSTR caption, UINT type, WORD language, DWORD milliseconds) {
    return function(owner, text, caption, type, language, milliseconds);
}
HWND Win32UserInterface::FindWindowA(LPCSTR className, LPCSTR windowName) {
    // A null className matches windows of any class, so the lookup then goes by title alone.
    return ::FindWindowA(className, windowName);
}
BOOL Win32UserInterface::ShowWindow(HWND window, int command) {
    return ::ShowWindow(window, command);
}
BOOL Win32UserInterface::BringWindowToTop(HWND window) {
    return ::BringWindowToTop(window);
}
BOOL Win32UserInterface::SetForegroundWindow(HWND window) {
    return ::SetForegroundWindow(window);
}
BOOL Win32UserInterface::FlashWindow(HWND window, BOOL invert) {
    return ::FlashWindow(window, invert);
}
LRESULT Win32UserInterface::SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Blocks until the target window's procedure has handled the message and returns that
    // procedure's result.
    return ::SendMessageA(window, message, wParam, lParam);
}

} // namespace platform::win32
