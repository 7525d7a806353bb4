// The settings window as a real process in a simulated installation.
#include "window/tests/process_fixture.h"

#include <array>
#include <thread>

#include "platform/text.h"

namespace window_tests {

namespace {

// Callback for EnumWindows. The title is read into 64 wide characters, so a longer title is cut
// and cannot match. The count is an int reached through lParam. Returning TRUE keeps the
// enumeration going over every top-level window.
BOOL CALLBACK countTitled(HWND window, LPARAM count) {
    std::array<wchar_t, 64> title{};
    ::GetWindowTextW(window, title.data(), int(title.size()));
    if (std::wstring(title.data()) == kEnglishTitle) {
        ++*reinterpret_cast<int*>(count);
    }
    return TRUE;
}

} // namespace

// The program path is quoted so spaces in the install folder do not split it. CreateProcessW may
// write into the command line, hence the mutable buffer. The program starts in its install folder.
// The thread handle is closed at once; only the process handle is returned. A failed start records
// a test failure and returns an empty handle.
platform::ScopedHandle WindowProcessTest::start(const std::wstring& arguments) {
    const std::wstring program = platform::widen(installed.program("Tnd3UI.exe"));
    std::wstring commandLine = L"\"" + program + L"\"" + (arguments.empty() ? L"" : L" " + arguments);
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    if (!::CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                          platform::widen(installed.installFolder()).c_str(), &startup, &process)) {
        ADD_FAILURE() << "Tnd3UI.exe did not start: " << ::GetLastError();
        return platform::ScopedHandle();
    }
    ::CloseHandle(process.hThread);
    return platform::ScopedHandle(process.hProcess);
}

// An empty handle gives nothing. On a timeout the process is killed with code 99, and up to 5 s
// are spent waiting for it to end, so it does not outlive the test.
std::optional<DWORD> WindowProcessTest::exitCodeWithin(const platform::ScopedHandle& process,
                                                       std::chrono::milliseconds limit) {
    if (!process) {
        return std::nullopt;
    }
    if (::WaitForSingleObject(process.get(), DWORD(limit.count())) != WAIT_OBJECT_0) {
        ::TerminateProcess(process.get(), 99);
        ::WaitForSingleObject(process.get(), 5000);
        return std::nullopt;
    }
    DWORD code = 0;
    ::GetExitCodeProcess(process.get(), &code);
    return code;
}

// Polls every 50 ms. A window that exists but is not yet visible keeps the wait going.
HWND WindowProcessTest::waitForWindow(std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        HWND window = ::FindWindowW(nullptr, kEnglishTitle);
        if (window != nullptr && ::IsWindowVisible(window)) {
            return window;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return nullptr;
}

int WindowProcessTest::windowsWithTitle() {
    int count = 0;
    ::EnumWindows(&countTitled, reinterpret_cast<LPARAM>(&count));
    return count;
}

} // namespace window_tests
