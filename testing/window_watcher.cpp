// Handles the dialogs and message boxes that block the test's thread, from a second thread.
#include "testing/window_watcher.h"

#include <algorithm>
#include <chrono>

namespace testing_support {

WindowWatcher::WindowWatcher(std::wstring ignoredCaption)
    : thread_(::GetCurrentThreadId()), ignoredCaption_(std::move(ignoredCaption)),
      watcher_([this] { watch(); }) {}

// stop_ is checked only at the top of each round, so the join waits for the current round to
// finish. That includes the 10 ms sleep and any handler that is running.
WindowWatcher::~WindowWatcher() {
    stop_ = true;
    watcher_.join();
}

void WindowWatcher::expect(const std::wstring& caption, Handler handler) {
    const std::lock_guard lock(mutex_);
    handlers_.emplace_back(caption, std::move(handler));
}

std::vector<std::wstring> WindowWatcher::unexpectedWindows() {
    const std::lock_guard lock(mutex_);
    return unexpected_;
}

size_t WindowWatcher::pendingHandlers() {
    const std::lock_guard lock(mutex_);
    return handlers_.size();
}

// WM_GETTEXT copies at most 1023 characters plus the terminating null into this buffer, so longer
// captions and texts come back cut off.
std::wstring WindowWatcher::textOf(HWND window) {
    wchar_t text[1024] = {};
    ::SendMessageW(window, WM_GETTEXT, 1024, reinterpret_cast<LPARAM>(text));
    return text;
}

// The message is posted, not sent, so the watcher never waits for the dialog's thread. That thread
// is blocked inside the dialog's own message loop, which is what processes the command.
void WindowWatcher::press(HWND dialog, int button) {
    ::PostMessageW(dialog, WM_COMMAND, button, 0);
}

void WindowWatcher::watch() {
    while (!stop_) {
        // Destroyed windows leave handled_, so if a new dialog gets the same handle it is looked
        // at again.
        std::erase_if(handled_, [](HWND window) { return !::IsWindow(window); });
        std::vector<HWND> found;
        ::EnumThreadWindows(
            thread_,
            [](HWND window, LPARAM list) {
                // A class name longer than 15 characters is cut off and can never equal "#32770",
                // so such windows are skipped.
                wchar_t className[16] = {};
                ::GetClassNameW(window, className, 16);
                if (std::wstring(className) == L"#32770" && ::IsWindowVisible(window)) {
                    reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
                }
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&found));
        for (const HWND window : found) {
            // A property sheet (the test's own) has a tab control; a window without a caption yet is
            // still being made (or taken down) and is looked at again on the next round.
            const std::wstring caption = textOf(window);
            if (std::find(handled_.begin(), handled_.end(), window) == handled_.end() && !caption.empty() &&
                caption != ignoredCaption_ &&
                ::FindWindowExW(window, nullptr, L"SysTabControl32", nullptr) == nullptr) {
                // The window is marked before it is handled, so it is handled at most once even if
                // it stays open for several rounds.
                handled_.push_back(window);
                handle(window);
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

void WindowWatcher::handle(HWND window) {
    const std::wstring caption = textOf(window);
    Handler handler;
    {
        const std::lock_guard lock(mutex_);
        // Expectations are taken in the order expect() added them, so two with the same caption
        // serve the first two such windows in that order.
        const auto match = std::find_if(handlers_.begin(), handlers_.end(),
                                        [&](const auto& entry) { return entry.first == caption; });
        if (match != handlers_.end()) {
            handler = std::move(match->second);
            handlers_.erase(match);
        } else {
            // The caption is recorded together with the text of the dialog's child whose id is
            // 0xFFFF.
            unexpected_.push_back(caption + L": " + textOf(::GetDlgItem(window, 0xFFFF)));
        }
    }
    // The handler runs after the lock is released, so it may call expect(), unexpectedWindows() or
    // pendingHandlers() without deadlocking.
    if (handler) {
        handler(window);
    } else {
        // Both commands are posted, so a window that ends on only one of them still closes.
        press(window, IDCANCEL);
        press(window, IDOK);
    }
}

} // namespace testing_support
