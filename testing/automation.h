// Acting as a user on other programs' windows: finds top-level windows by caption, reads and answers
// message boxes, and drives dialog controls with the ordinary window messages a user's actions send.
// Texts travel as UTF-16 (the narrow messages lose text across processes); every wait is bounded.
#pragma once

#include <windows.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace automation {

using Milliseconds = std::chrono::milliseconds;
inline constexpr Milliseconds kDefaultWait{10000};
// How long one message to another program's window may take before it counts as hung.
inline constexpr Milliseconds kMessageLimit{5000};

// Polls the condition until it holds or the limit passes; true when it held.
bool waitUntil(const std::function<bool()>& condition, Milliseconds limit);

// WM_GETTEXT, empty when the window does not answer.
[[nodiscard]] std::wstring windowText(HWND window);
[[nodiscard]] std::wstring windowClass(HWND window);
[[nodiscard]] DWORD windowProcess(HWND window);

// Which top-level windows count: empty texts and a zero process match every window.
struct WindowFilter {
    std::wstring caption = {};
    std::wstring className = {};
    DWORD processId = 0;
};

[[nodiscard]] std::vector<HWND> topLevelWindows(const WindowFilter& filter = {});
// The windows inside a window, at any depth (the pages of a property sheet are child dialogs).
[[nodiscard]] std::vector<HWND> childWindows(HWND parent, const WindowFilter& filter = {});
// The first matching window, waiting up to the limit; null when none appeared.
[[nodiscard]] HWND waitForWindow(const WindowFilter& filter, Milliseconds limit = kDefaultWait);
// True when the window was destroyed within the limit.
bool waitForWindowGone(HWND window, Milliseconds limit = kDefaultWait);

// The processes that a process started; they stay listed after the starter has ended, as long as the
// caller holds the starter's handle.
[[nodiscard]] std::vector<DWORD> childProcesses(HANDLE parent);
// The running processes of a program, by its file name ("Tandora.exe"), in any case.
[[nodiscard]] std::vector<DWORD> processesNamed(const std::wstring& programName);

// A message box: a #32770 dialog whose text is the static control 0xFFFF.
struct MessageBoxInfo {
    HWND window = nullptr;
    DWORD processId = 0;
    std::wstring caption = {};
    std::wstring text;
    std::vector<std::pair<int, std::wstring>> buttons; // control id and label, in window order
};

[[nodiscard]] std::optional<MessageBoxInfo> readMessageBox(HWND window);
// The message boxes on screen, of one process or of all (processId 0).
[[nodiscard]] std::vector<MessageBoxInfo> messageBoxes(DWORD processId = 0);
[[nodiscard]] std::optional<MessageBoxInfo> waitForMessageBox(DWORD processId,
                                                              Milliseconds limit = kDefaultWait);
// Presses the box's button with that id and waits until the box has gone.
bool answerMessageBox(const MessageBoxInfo& box, int buttonId, Milliseconds limit = kDefaultWait);
// The button a user would press to get rid of an unexpected box: OK, else Cancel, else the first.
[[nodiscard]] int dismissingButton(const MessageBoxInfo& box);
// "caption: text [buttons]" for test failure messages.
[[nodiscard]] std::string describe(const MessageBoxInfo& box);

// Dialog controls, by the control ids of the dialog's resources. Each returns false when the
// control is missing or the program did not answer within kMessageLimit.
bool clickButton(HWND dialog, int controlId);
// For a button that opens a modal window: the click is posted, the call does not wait for it.
bool postClick(HWND dialog, int controlId);
// BST_CHECKED, BST_UNCHECKED or BST_INDETERMINATE; nothing when the control is missing.
[[nodiscard]] std::optional<int> checkState(HWND dialog, int controlId);
// Clicks the check box (as a user does, so its owner hears BN_CLICKED) when its state differs.
bool setChecked(HWND dialog, int controlId, bool checked);
[[nodiscard]] std::vector<std::wstring> comboItems(HWND dialog, int controlId);
// The selected item's text; nothing when no item is selected.
[[nodiscard]] std::optional<std::wstring> comboSelection(HWND dialog, int controlId);
// Selects the item with exactly this text and tells the owner with CBN_SELCHANGE, as a user's choice.
bool selectComboItem(HWND dialog, int controlId, const std::wstring& text);
[[nodiscard]] std::vector<std::wstring> listItems(HWND dialog, int controlId);
// The selected item's text of a single-selection list box; nothing when no item is selected.
[[nodiscard]] std::optional<std::wstring> listSelection(HWND dialog, int controlId);
// Selects the item with exactly this text and tells the owner with LBN_SELCHANGE, as a user's click.
bool selectListItem(HWND dialog, int controlId, const std::wstring& text);
[[nodiscard]] std::wstring controlText(HWND dialog, int controlId);
// WM_SETTEXT; a single-line edit control tells its owner with EN_CHANGE.
bool setEditText(HWND dialog, int controlId, const std::wstring& text);
[[nodiscard]] bool isEnabled(HWND dialog, int controlId);
// A menu or accelerator command, posted as WM_COMMAND (another program's menu cannot be read).
bool postCommand(HWND window, int commandId);
// Posts WM_CLOSE, as the window's close box does.
bool postClose(HWND window);

} // namespace automation
