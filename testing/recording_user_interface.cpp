// A user interface double: records every message box and window call, opens no window.
#include "testing/recording_user_interface.h"

#include "platform/text.h"

namespace testing_support {

namespace {
// Null text and caption pointers are recorded as empty strings, so a box shown with no caption
// still leaves a usable entry.
std::string orEmpty(LPCSTR text) {
    return text != nullptr ? std::string(text) : std::string();
}
} // namespace

// Each MessageBox method pushes its box onto boxes before calling here, so boxes.back() is the box
// being answered and onBox sees it while it is still "on screen".
int RecordingUserInterface::answer() {
    if (onBox) {
        onBox(boxes.back());
    }
    // With nothing queued every box counts as OK, so tests that do not care about buttons need
    // queue nothing.
    if (answers.empty()) {
        return IDOK;
    }
    // Answers are used first in, first out: queuing IDYES then IDNO answers the first box Yes and
    // the second No.
    const int button = answers.front();
    answers.pop_front();
    return button;
}

// The last field, the timeout, is 0 for every kind of box except MessageBoxTimeoutA.
int RecordingUserInterface::MessageBoxExA(HWND owner, LPCSTR text, LPCSTR caption, UINT type, WORD language) {
    boxes.push_back(
        {RecordedMessageBox::Kind::MessageBoxExA, owner, orEmpty(text), orEmpty(caption), type, language, 0});
    return answer();
}

int RecordingUserInterface::MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
    boxes.push_back(
        {RecordedMessageBox::Kind::MessageBoxA, owner, orEmpty(text), orEmpty(caption), type, 0, 0});
    return answer();
}

int RecordingUserInterface::MessageBoxExW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type,
                                          WORD language) {
    // Wide text is converted to UTF-8 so that it can be compared as a std::string alongside the
    // ANSI boxes; null pointers become empty strings.
    boxes.push_back({RecordedMessageBox::Kind::MessageBoxExW, owner,
                     platform::narrow(text != nullptr ? text : L"", CP_UTF8),
                     platform::narrow(caption != nullptr ? caption : L"", CP_UTF8), type, language, 0});
    return answer();
}

// The function pointer passed in is never called here; the box is only recorded and answered from
// the queue.
int RecordingUserInterface::MessageBoxTimeoutA(platform::MessageBoxTimeoutAFunction, HWND owner, LPCSTR text,
                                               LPCSTR caption, UINT type, WORD language, DWORD milliseconds) {
    boxes.push_back({RecordedMessageBox::Kind::MessageBoxTimeoutA, owner, orEmpty(text), orEmpty(caption),
                     type, language, milliseconds});
    return answer();
}

HWND RecordingUserInterface::FindWindowA(LPCSTR, LPCSTR windowName) {
    // Only the window name is recorded, not the class name; the result is foundWindow, which stays
    // null unless a test sets it.
    windowCalls.push_back({"FindWindowA", nullptr, orEmpty(windowName), 0, 0, 0, 0});
    return foundWindow;
}

BOOL RecordingUserInterface::ShowWindow(HWND window, int command) {
    windowCalls.push_back({"ShowWindow", window, {}, 0, 0, 0, command});
    return TRUE;
}

BOOL RecordingUserInterface::BringWindowToTop(HWND window) {
    windowCalls.push_back({"BringWindowToTop", window, {}, 0, 0, 0, 0});
    return TRUE;
}

BOOL RecordingUserInterface::SetForegroundWindow(HWND window) {
    windowCalls.push_back({"SetForegroundWindow", window, {}, 0, 0, 0, 0});
    return TRUE;
}

BOOL RecordingUserInterface::FlashWindow(HWND window, BOOL invert) {
    // The invert flag goes into the argument field, the same field ShowWindow uses for its
    // command.
    windowCalls.push_back({"FlashWindow", window, {}, 0, 0, 0, invert});
    return TRUE;
}

LRESULT RecordingUserInterface::SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    windowCalls.push_back({"SendMessageA", window, {}, message, wParam, lParam, 0});
    return 0;
}

std::vector<std::string> RecordingUserInterface::texts() const {
    std::vector<std::string> result;
    for (const auto& box : boxes) {
        result.push_back(box.text);
    }
    return result;
}

} // namespace testing_support
