// Finding top-level windows and reading window texts across processes.
#include <thread>

#include "testing/automation.h"

namespace automation {

bool waitUntil(const std::function<bool()>& condition, Milliseconds limit) {
    // The condition is checked before the deadline on each pass, so an already true condition
    // succeeds even with a zero limit. After the last 25 ms sleep it gets one more check.
    const auto end = std::chrono::steady_clock::now() + limit;
    for (;;) {
        if (condition()) {
            return true;
        }
        if (std::chrono::steady_clock::now() >= end) {
            return false;
        }
        std::this_thread::sleep_for(Milliseconds(25));
    }
}

std::wstring windowText(HWND window) {
    DWORD_PTR length = 0;
    // A hung window or a failed send gives an empty string, the same as a window without text.
    if (!::SendMessageTimeoutW(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG,
                               static_cast<UINT>(kMessageLimit.count()), &length)) {
        return {};
    }
    // WM_GETTEXT writes at most size minus one characters plus a null, so the extra slot keeps the
    // full text.
    std::wstring text(length + 1, L'\0');
    DWORD_PTR copied = 0;
    if (!::SendMessageTimeoutW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()),
                               SMTO_ABORTIFHUNG, static_cast<UINT>(kMessageLimit.count()), &copied)) {
        return {};
    }
    // Copied excludes the terminator. If the text grew between the two messages, the result is cut
    // at the buffer and the null stays out.
    text.resize(copied < text.size() ? copied : text.size() - 1);
    return text;
}

std::wstring windowClass(HWND window) {
    wchar_t name[256] = {};
    // A failed call returns 0 and gives an empty name rather than garbage from the buffer.
    const int length = ::GetClassNameW(window, name, 256);
    return std::wstring(name, length > 0 ? static_cast<size_t>(length) : 0);
}

DWORD windowProcess(HWND window) {
    DWORD process = 0;
    ::GetWindowThreadProcessId(window, &process);
    return process;
}

namespace {

// Handed to collect through the enumeration's LPARAM. The filter pointer is only read during the
// enumeration call, while the caller's filter is still alive.
struct Search {
    const WindowFilter* filter;
    std::vector<HWND> found;
};

BOOL CALLBACK collect(HWND window, LPARAM context) {
    auto& search = *reinterpret_cast<Search*>(context);
    const WindowFilter& filter = *search.filter;
    // An empty or zero filter field matches everything. The text check comes last, so WM_GETTEXT
    // messages, which can wait on a slow window, go only to windows that passed the cheaper
    // checks.
    if (filter.processId != 0 && windowProcess(window) != filter.processId) {
        return TRUE;
    }
    if (!filter.className.empty() && windowClass(window) != filter.className) {
        return TRUE;
    }
    if (!filter.caption.empty() && windowText(window) != filter.caption) {
        return TRUE;
    }
    search.found.push_back(window);
    return TRUE;
}

} // namespace

std::vector<HWND> topLevelWindows(const WindowFilter& filter) {
    Search search{&filter, {}};
    ::EnumWindows(collect, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

std::vector<HWND> childWindows(HWND parent, const WindowFilter& filter) {
    Search search{&filter, {}};
    ::EnumChildWindows(parent, collect, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND waitForWindow(const WindowFilter& filter, Milliseconds limit) {
    HWND found = nullptr;
    waitUntil(
        [&] {
            const auto windows = topLevelWindows(filter);
            // The first match in enumeration order, with later matches ignored.
            found = windows.empty() ? nullptr : windows.front();
            return found != nullptr;
        },
        limit);
    return found;
}

bool waitForWindowGone(HWND window, Milliseconds limit) {
    // Polls until the handle no longer names a window. A handle reused for a new window would keep
    // this waiting.
    return waitUntil([&] { return !::IsWindow(window); }, limit);
}

} // namespace automation
