// A system double: the real system, except for recorded sleeps and process starts, a settable clock
// and locale name, a settable program path, and hooks at mutex creation and sleeps.
#include "testing/fake_system.h"

namespace testing_support {

namespace {
std::string orEmpty(LPCSTR text) {
    return text != nullptr ? std::string(text) : std::string();
}
} // namespace

HANDLE FakeSystem::CreateMutexA(LPSECURITY_ATTRIBUTES attributes, BOOL initialOwner, LPCSTR name) {
    if (onCreateMutex) {
        onCreateMutex(orEmpty(name));
    }
    return Win32System::CreateMutexA(attributes, initialOwner, name);
}

BOOL FakeSystem::CreateProcessA(LPCSTR application, LPSTR commandLine, LPSECURITY_ATTRIBUTES,
                                LPSECURITY_ATTRIBUTES, BOOL inheritHandles, DWORD flags, LPVOID,
                                LPCSTR currentDirectory, LPSTARTUPINFOA startupInfo,
                                LPPROCESS_INFORMATION processInformation) {
    processStarts.push_back({orEmpty(application), orEmpty(commandLine), orEmpty(currentDirectory),
                             inheritHandles, flags, startupInfo != nullptr ? startupInfo->dwFlags : 0,
                             startupInfo != nullptr ? startupInfo->wShowWindow : WORD(0)});
    if (!processStartFailures.empty()) {
        ::SetLastError(processStartFailures.front());
        processStartFailures.pop_front();
        return FALSE;
    }
    if (processStartError) {
        ::SetLastError(*processStartError);
        return FALSE;
    }
    // Events stand in for the process and thread handles, so that closing them works as it would.
    processInformation->hProcess = ::CreateEventA(nullptr, TRUE, TRUE, nullptr);
    processInformation->hThread = ::CreateEventA(nullptr, TRUE, TRUE, nullptr);
    processInformation->dwProcessId = 0;
    processInformation->dwThreadId = 0;
    return TRUE;
}

void FakeSystem::Sleep(DWORD milliseconds) {
    if (onSleep) {
        onSleep(milliseconds);
    }
    sleeps.push_back(milliseconds);
    if (reallySleep) {
        Win32System::Sleep(milliseconds);
    }
}

void FakeSystem::ExitProcess(UINT code) {
    exitCode = code;
}

std::tm FakeSystem::localTime() {
    return clock ? *clock : Win32System::localTime();
}

std::string FakeSystem::setlocale(int category, const char* locale) {
    if (localeName) {
        return locale == nullptr ? *localeName : std::string(*localeName);
    }
    return Win32System::setlocale(category, locale);
}

// As the system does: the whole path and its length when it fits, else the path cut to the buffer
// (terminated) with ERROR_INSUFFICIENT_BUFFER and the buffer's size.
DWORD FakeSystem::GetModuleFileNameW(HMODULE module, LPWSTR buffer, DWORD size) {
    if (!moduleFileName) {
        return Win32System::GetModuleFileNameW(module, buffer, size);
    }
    if (size == 0) {
        ::SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    if (moduleFileName->size() >= size) {
        moduleFileName->copy(buffer, size - 1);
        buffer[size - 1] = L'\0';
        ::SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return size;
    }
    moduleFileName->copy(buffer, moduleFileName->size());
    buffer[moduleFileName->size()] = L'\0';
    return static_cast<DWORD>(moduleFileName->size());
}

std::tm makeLocalTime(int year, int month, int day, int hour, int minute, int second) {
    std::tm time{};
    time.tm_year = year - 1900;
    time.tm_mon = month - 1;
    time.tm_mday = day;
    time.tm_hour = hour;
    time.tm_min = minute;
    time.tm_sec = second;
    time.tm_isdst = -1;
    return time;
}

} // namespace testing_support
