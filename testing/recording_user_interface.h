// A user interface double: records every message box and window call, opens no window, and answers
// each box with the button the test queued (IDOK when none is queued).
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/user_interface.h"

namespace testing_support {

struct RecordedMessageBox {
    enum class Kind { MessageBoxExA, MessageBoxA, MessageBoxExW, MessageBoxTimeoutA };
    Kind kind;
    HWND owner;
    std::string text;    // ANSI bytes as passed (W boxes: converted to UTF-8)
    std::string caption; // likewise
    UINT style;
    WORD language; // 0 for MessageBoxA
    DWORD timeout; // MessageBoxTimeoutA only
};

struct RecordedWindowCall {
    std::string function; // "FindWindowA", "ShowWindow", ...
    HWND window;
    std::string text; // FindWindowA: the window name
    UINT message;     // SendMessageA
    WPARAM wParam;
    LPARAM lParam;
    int argument; // ShowWindow command, FlashWindow invert
};

class RecordingUserInterface : public platform::UserInterface {
public:
    std::vector<RecordedMessageBox> boxes;
    std::vector<RecordedWindowCall> windowCalls;
    std::deque<int> answers;
    HWND foundWindow = nullptr; // what FindWindowA returns
    // Called for each box as it shows, before it is answered: what holds while the user reads it.
    std::function<void(const RecordedMessageBox&)> onBox;

    int MessageBoxExA(HWND owner, LPCSTR text, LPCSTR caption, UINT type, WORD language) override;
    int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) override;
    int MessageBoxExW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type, WORD language) override;
    int MessageBoxTimeoutA(platform::MessageBoxTimeoutAFunction function, HWND owner, LPCSTR text,
                           LPCSTR caption, UINT type, WORD language, DWORD milliseconds) override;
    HWND FindWindowA(LPCSTR className, LPCSTR windowName) override;
    BOOL ShowWindow(HWND window, int command) override;
    BOOL BringWindowToTop(HWND window) override;
    BOOL SetForegroundWindow(HWND window) override;
    BOOL FlashWindow(HWND window, BOOL invert) override;
    LRESULT SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;

    // The texts of all boxes, in order.
    [[nodiscard]] std::vector<std::string> texts() const;

private:
    int answer();
};

} // namespace testing_support
