// Reading and answering message boxes: #32770 dialogs with their text in the static control 0xFFFF.
#include "platform/text.h"
#include "testing/automation.h"

namespace automation {

namespace {

// A #32770 dialog without a child of this id is not read as a message box, which keeps other
// dialogs out.
constexpr int kMessageTextId = 0xFFFF;

// EnumChildWindows reaches all descendants. Each Button, matched case-insensitively, adds its id
// and label, and returning TRUE keeps the enumeration going to the end.
BOOL CALLBACK collectButton(HWND child, LPARAM context) {
    if (_wcsicmp(windowClass(child).c_str(), L"Button") == 0) {
        auto& buttons = *reinterpret_cast<std::vector<std::pair<int, std::wstring>>*>(context);
        buttons.emplace_back(::GetDlgCtrlID(child), windowText(child));
    }
    return TRUE;
}

} // namespace

std::optional<MessageBoxInfo> readMessageBox(HWND window) {
    if (windowClass(window) != L"#32770") {
        return std::nullopt;
    }
    // The text control decides whether the dialog counts as a message box. A missing one gives
    // nullopt even though the class matched.
    HWND text = ::GetDlgItem(window, kMessageTextId);
    if (text == nullptr) {
        return std::nullopt;
    }
    MessageBoxInfo box;
    box.window = window;
    box.processId = windowProcess(window);
    box.caption = windowText(window);
    box.text = windowText(text);
    ::EnumChildWindows(window, collectButton, reinterpret_cast<LPARAM>(&box.buttons));
    return box;
}

std::vector<MessageBoxInfo> messageBoxes(DWORD processId) {
    std::vector<MessageBoxInfo> boxes;
    // The class filter narrows the search to dialogs, and readMessageBox then drops those without
    // the text control.
    for (HWND window : topLevelWindows({L"", L"#32770", processId})) {
        if (auto box = readMessageBox(window)) {
            boxes.push_back(std::move(*box));
        }
    }
    return boxes;
}

std::optional<MessageBoxInfo> waitForMessageBox(DWORD processId, Milliseconds limit) {
    std::optional<MessageBoxInfo> found;
    waitUntil(
        [&] {
            auto boxes = messageBoxes(processId);
            if (!boxes.empty()) {
                // Only the first box is kept. With several open, which one comes first follows the
                // enumeration order of top-level windows.
                found = std::move(boxes.front());
            }
            return found.has_value();
        },
        limit);
    return found;
}

bool answerMessageBox(const MessageBoxInfo& box, int buttonId, Milliseconds limit) {
    // Posted: the box's owner may take its time to end its modal loop.
    HWND button = ::GetDlgItem(box.window, buttonId);
    // The click is posted rather than sent. Success means the box window is gone within the limit,
    // not only that the post worked.
    if (button == nullptr || !::PostMessageW(button, BM_CLICK, 0, 0)) {
        return false;
    }
    return waitForWindowGone(box.window, limit);
}

int dismissingButton(const MessageBoxInfo& box) {
    // OK is preferred over Cancel. With neither, the first collected button is chosen, and with no
    // buttons IDOK, which answerMessageBox then fails to find.
    for (const int preferred : {IDOK, IDCANCEL}) {
        for (const auto& [id, label] : box.buttons) {
            if (id == preferred) {
                return id;
            }
        }
    }
    return box.buttons.empty() ? IDOK : box.buttons.front().first;
}

std::string describe(const MessageBoxInfo& box) {
    std::string result =
        platform::narrow(box.caption, CP_UTF8) + ": " + platform::narrow(box.text, CP_UTF8) + " [";
    for (const auto& [id, label] : box.buttons) {
        // The first label follows '[' directly and every later one gets ", ", so a box captioned
        // Save with OK and Cancel reads "Save: text [OK, Cancel]".
        result += (result.back() == '[' ? "" : ", ") + platform::narrow(label, CP_UTF8);
    }
    return result + "]";
}

} // namespace automation
