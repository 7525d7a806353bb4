// Watches for dialogs and message boxes that the test's own thread opens (they block it) and handles
// them from a second thread: an expected window gets its handler, any other one is recorded and
// closed, so that no window can hang a test.
#pragma once

#include <windows.h>

#include <atomic>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testing_support {

class WindowWatcher {
public:
    // Handlers run on the watcher's thread and must end the window (post IDOK or IDCANCEL).
    using Handler = std::function<void(HWND window)>;

    // Watches the top-level dialogs of the calling thread, except those with the ignored caption.
    explicit WindowWatcher(std::wstring ignoredCaption);
    WindowWatcher(const WindowWatcher&) = delete;
    WindowWatcher& operator=(const WindowWatcher&) = delete;
    ~WindowWatcher();

    // The next window with this caption goes to the handler.
    void expect(const std::wstring& caption, Handler handler);
    // Captions of the windows that came unexpected; handlers that were never used.
    [[nodiscard]] std::vector<std::wstring> unexpectedWindows();
    [[nodiscard]] size_t pendingHandlers();

    // Helpers for handlers (safe from the watcher's thread).
    static std::wstring textOf(HWND window);
    static void press(HWND dialog, int button);

private:
    void watch();
    void handle(HWND window);

    DWORD thread_;
    std::wstring ignoredCaption_;
    std::mutex mutex_;
    std::deque<std::pair<std::wstring, Handler>> handlers_;
    std::vector<std::wstring> unexpected_;
    std::vector<HWND> handled_;
    std::atomic<bool> stop_{false};
    std::thread watcher_;
};

} // namespace testing_support
