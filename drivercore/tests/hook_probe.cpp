// tnd-hook-probe.exe: the application of a hook in the job writer's tests. The environment says what
// it is (TND_PROBE_ROLE): "arguments" records how it was started, "window" opens a window that records
// the WM_COPYDATA message it gets, "pipe" serves a named pipe and records the message written into it.
// Each writes its record (UTF-8 lines "key=value") into TND_PROBE_RECORD, whole or not at all. Asked
// to, it misbehaves: starts late, never answers, ends with a code or removes the job's files. It never
// lives longer than a minute.
#include <windows.h>
#include <shellapi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "drivercore/tests/probe_bytes.h"
#include "platform/scoped.h"
#include "platform/text.h"

namespace {

constexpr DWORD kLifetime = 60000; // milliseconds
constexpr int kUsageError = 90;
constexpr int kOutlived = 91;

std::wstring variable(const wchar_t* name) {
    wchar_t value[1024] = {};
    const DWORD length = ::GetEnvironmentVariableW(name, value, 1024);
    return length > 0 && length < 1024 ? std::wstring(value, length) : std::wstring();
}

DWORD number(const wchar_t* name, DWORD otherwise = 0) {
    const std::wstring text = variable(name);
    return text.empty() ? otherwise : static_cast<DWORD>(std::wcstoul(text.c_str(), nullptr, 10));
}

// Written beside the target and renamed, so that the test never reads half a record.
bool writeRecord(const std::string& lines) {
    const std::wstring target = variable(L"TND_PROBE_RECORD");
    if (target.empty()) {
        return false;
    }
    const std::wstring part = target + L".part";
    platform::ScopedCrtFile file(_wfopen(part.c_str(), L"wb"));
    if (!file || std::fwrite(lines.data(), 1, lines.size(), file.get()) != lines.size()) {
        return false;
    }
    file.reset();
    return ::MoveFileExW(part.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
}

std::string processLine() {
    return "pid=" + std::to_string(::GetCurrentProcessId()) + "\n";
}

// The folder of a path, and the names in it (sorted), as the program sees them while it runs.
std::vector<std::string> entriesBeside(const std::wstring& path) {
    const size_t separator = path.find_last_of(L"\\/");
    std::vector<std::string> names;
    if (separator == std::wstring::npos) {
        return names;
    }
    WIN32_FIND_DATAW entry{};
    const platform::ScopedFind find(::FindFirstFileW((path.substr(0, separator) + L"\\*").c_str(), &entry));
    for (bool more = find.valid(); more; more = ::FindNextFileW(find.get(), &entry) != 0) {
        const std::wstring name = entry.cFileName;
        if (name != L"." && name != L"..") {
            names.push_back(platform::narrow(name, CP_UTF8));
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

// TND_PROBE_DELETE (a pattern such as "*.emf") removed beside the path, as the user's discarding of
// waiting jobs does.
void deleteBeside(const std::wstring& path) {
    const std::wstring pattern = variable(L"TND_PROBE_DELETE");
    const size_t separator = path.find_last_of(L"\\/");
    if (pattern.empty() || separator == std::wstring::npos) {
        return;
    }
    const std::wstring folder = path.substr(0, separator + 1);
    WIN32_FIND_DATAW entry{};
    const platform::ScopedFind find(::FindFirstFileW((folder + pattern).c_str(), &entry));
    for (bool more = find.valid(); more; more = ::FindNextFileW(find.get(), &entry) != 0) {
        ::DeleteFileW((folder + entry.cFileName).c_str());
    }
}

int recordArguments() {
    int count = 0;
    LPWSTR* arguments = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    std::vector<std::wstring> given;
    for (int i = 1; arguments != nullptr && i < count; ++i) {
        given.emplace_back(arguments[i]);
    }
    ::LocalFree(arguments);
    if (!given.empty()) {
        deleteBeside(given[0]);
    }
    wchar_t folder[MAX_PATH] = {};
    ::GetCurrentDirectoryW(MAX_PATH, folder);
    std::string lines = processLine() + "folder=" + platform::narrow(folder, CP_UTF8) + "\n";
    for (const std::wstring& argument : given) {
        lines += "argument=" + platform::narrow(argument, CP_UTF8) + "\n";
    }
    if (!given.empty()) {
        for (const std::string& name : entriesBeside(given[0])) {
            lines += "entry=" + name + "\n";
        }
    }
    if (!writeRecord(lines)) {
        return kUsageError;
    }
    ::Sleep(std::min(number(L"TND_PROBE_LINGER"), kLifetime));
    return static_cast<int>(number(L"TND_PROBE_EXIT"));
}

LRESULT CALLBACK probeWindow(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COPYDATA) {
        // A receiver that hangs: the sender's time-out has to end the wait.
        ::Sleep(std::min(number(L"TND_PROBE_STALL"), kLifetime));
        const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
        const std::string bytes(static_cast<const char*>(data->lpData), data->cbData);
        writeRecord(processLine() + "data=" + std::to_string(data->dwData) +
                    "\nbytes=" + drivercore_tests::hexBytes(bytes) + "\n");
        ::PostQuitMessage(0);
        return TRUE;
    }
    return ::DefWindowProcW(window, message, wParam, lParam);
}

int serveWindow() {
    const std::wstring className = variable(L"TND_PROBE_CLASS");
    const std::wstring title = variable(L"TND_PROBE_TITLE");
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = probeWindow;
    windowClass.hInstance = ::GetModuleHandleW(nullptr);
    windowClass.lpszClassName = className.empty() ? L"TndHookProbe" : className.c_str();
    if (::RegisterClassW(&windowClass) == 0) {
        return kUsageError;
    }
    const HWND window = ::CreateWindowExW(0, windowClass.lpszClassName, title.c_str(), WS_OVERLAPPEDWINDOW, 0,
                                          0, 100, 100, nullptr, nullptr, windowClass.hInstance, nullptr);
    if (window == nullptr) {
        return kUsageError;
    }
    MSG message{};
    while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
        ::DispatchMessageW(&message);
    }
    ::DestroyWindow(window);
    return 0;
}

int servePipe() {
    const std::wstring name = variable(L"TND_PROBE_PIPE");
    const platform::ScopedFile pipe(::CreateNamedPipeW(name.c_str(), PIPE_ACCESS_INBOUND,
                                                       PIPE_TYPE_MESSAGE | PIPE_READMODE_MESSAGE | PIPE_WAIT,
                                                       1, 0, 65536, 0, nullptr));
    if (!pipe) {
        return kUsageError;
    }
    if (!::ConnectNamedPipe(pipe.get(), nullptr) && ::GetLastError() != ERROR_PIPE_CONNECTED) {
        return kUsageError;
    }
    // Every byte until the writer closes its end; each completed read ends one message.
    std::string bytes;
    int messages = 0;
    for (;;) {
        char buffer[512];
        DWORD read = 0;
        const BOOL whole = ::ReadFile(pipe.get(), buffer, sizeof(buffer), &read, nullptr);
        bytes.append(buffer, read);
        if (whole) {
            messages += read > 0 ? 1 : 0;
        } else if (::GetLastError() != ERROR_MORE_DATA) {
            break;
        }
    }
    writeRecord(processLine() + "messages=" + std::to_string(messages) +
                "\nbytes=" + drivercore_tests::hexBytes(bytes) + "\n");
    return 0;
}

int run() {
    std::thread([] {
        ::Sleep(kLifetime);
        ::ExitProcess(kOutlived);
    }).detach();
    ::Sleep(std::min(number(L"TND_PROBE_DELAY"), kLifetime));
    const std::wstring role = variable(L"TND_PROBE_ROLE");
    if (role == L"window") {
        return serveWindow();
    }
    if (role == L"pipe") {
        return servePipe();
    }
    return recordArguments();
}

} // namespace

int main() {
    try {
        return run();
    } catch (...) {
        return kUsageError;
    }
}
