// A system double: the real system, except that sleeps are recorded (and skipped), the clock and the
// locale name can be set by the test, processes are recorded instead of started, ExitProcess is recorded,
// the program's own path can be set, and the test can act at the moment a named mutex is created or a sleep
// is asked for.
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/win32/win32_platform.h"

namespace testing_support {

struct RecordedProcessStart {
    std::string application; // empty for none
    std::string commandLine;
    std::string currentDirectory; // empty for none
    BOOL inheritHandles;
    DWORD flags;
    DWORD startupFlags; // STARTUPINFO dwFlags
    WORD showWindow;    // STARTUPINFO wShowWindow
};

class FakeSystem : public platform::win32::Win32System {
public:
    std::vector<DWORD> sleeps;             // every Sleep asked for, in order
    bool reallySleep = false;              // forward Sleep to the real one
    std::optional<std::tm> clock;          // what localTime() returns; the real clock when empty
    std::optional<std::string> localeName; // what setlocale(..., nullptr) reports; the real one when empty
    std::optional<UINT> exitCode;          // set by ExitProcess, which returns instead of ending the test
    std::optional<std::wstring> moduleFileName; // what GetModuleFileNameW reports; the real one when empty

    // CreateProcessA is recorded and succeeds with stand-in handles, or fails with this last error.
    std::vector<RecordedProcessStart> processStarts;
    std::optional<DWORD> processStartError;
    std::deque<DWORD> processStartFailures; // the errors of the first starts, one each, before the above

    // Called before the real CreateMutexA with the mutex name, and before each (recorded) Sleep.
    std::function<void(const std::string& name)> onCreateMutex;
    std::function<void(DWORD milliseconds)> onSleep;

    HANDLE CreateMutexA(LPSECURITY_ATTRIBUTES attributes, BOOL initialOwner, LPCSTR name) override;
    BOOL CreateProcessA(LPCSTR application, LPSTR commandLine, LPSECURITY_ATTRIBUTES processAttributes,
                        LPSECURITY_ATTRIBUTES threadAttributes, BOOL inheritHandles, DWORD flags,
                        LPVOID environment, LPCSTR currentDirectory, LPSTARTUPINFOA startupInfo,
                        LPPROCESS_INFORMATION processInformation) override;
    void Sleep(DWORD milliseconds) override;
    void ExitProcess(UINT exitCode) override;
    std::tm localTime() override;
    std::string setlocale(int category, const char* locale) override;
    DWORD GetModuleFileNameW(HMODULE module, LPWSTR buffer, DWORD size) override;
};

// A local time of the given calendar date and time.
[[nodiscard]] std::tm makeLocalTime(int year, int month, int day, int hour, int minute, int second);

} // namespace testing_support
