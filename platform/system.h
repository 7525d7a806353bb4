// The system seam: named mutexes and waits, processes, sleeping, time, user and module names,
// the runtime library's locale, run-time binding of functions and system error texts.
#pragma once

#include <windows.h>

#include <ctime>
#include <string>

#include "platform/scoped.h"

namespace platform {

// Results and last error exactly as the function of the same name gives them.
class System {
public:
    virtual ~System() = default;

    virtual HANDLE CreateMutexA(LPSECURITY_ATTRIBUTES attributes, BOOL initialOwner, LPCSTR name) = 0;
    virtual DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds) = 0;
    // Also returns WAIT_OBJECT_0 + count when the thread has messages to handle (user32).
    virtual DWORD MsgWaitForMultipleObjectsEx(DWORD count, const HANDLE* handles, DWORD milliseconds,
                                              DWORD wakeMask, DWORD flags) = 0;
    virtual BOOL ReleaseMutex(HANDLE mutex) = 0;
    virtual BOOL CloseHandle(HANDLE handle) = 0;
    virtual BOOL CreateProcessA(LPCSTR application, LPSTR commandLine,
                                LPSECURITY_ATTRIBUTES processAttributes,
                                LPSECURITY_ATTRIBUTES threadAttributes, BOOL inheritHandles, DWORD flags,
                                LPVOID environment, LPCSTR currentDirectory, LPSTARTUPINFOA startupInfo,
                                LPPROCESS_INFORMATION processInformation) = 0;
    virtual void Sleep(DWORD milliseconds) = 0;
    // Ends the process; only a test double returns from it.
    virtual void ExitProcess(UINT exitCode) = 0;
    // time() and localtime() of the runtime library, as one reading.
    virtual std::tm localTime() = 0;
    virtual BOOL GetUserNameA(LPSTR buffer, LPDWORD size) = 0;
    virtual DWORD GetModuleFileNameA(HMODULE module, LPSTR buffer, DWORD size) = 0;
    virtual DWORD GetModuleFileNameW(HMODULE module, LPWSTR buffer, DWORD size) = 0;
    // setlocale(category, locale): the locale's name afterwards, empty when setlocale gives null.
    virtual std::string setlocale(int category, const char* locale) = 0;
    virtual HMODULE LoadLibraryA(LPCSTR name) = 0;
    virtual FARPROC GetProcAddress(HMODULE module, LPCSTR name) = 0;
    virtual BOOL FreeLibrary(HMODULE module) = 0;
    virtual DWORD FormatMessageA(DWORD flags, LPCVOID source, DWORD messageId, DWORD languageId, LPSTR buffer,
                                 DWORD size, va_list* arguments) = 0;
};

// A mutex or other kernel handle closed through the system seam that made it.
struct SystemHandleTraits {
    using Value = HANDLE;
    System* system = nullptr;
    static Value invalid() { return nullptr; }
    void close(Value value) const {
        if (system != nullptr) {
            system->CloseHandle(value);
        }
    }
};
using ScopedSystemHandle = Scoped<SystemHandleTraits>;

// A library loaded through the system seam, released through it.
struct SystemLibraryTraits {
    using Value = HMODULE;
    System* system = nullptr;
    static Value invalid() { return nullptr; }
    void close(Value value) const {
        if (system != nullptr) {
            system->FreeLibrary(value);
        }
    }
};
using ScopedSystemLibrary = Scoped<SystemLibraryTraits>;

} // namespace platform
