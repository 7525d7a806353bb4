// The real system: kernel objects, processes, time, names, locale, run-time binding, error texts.
#include "platform/win32/win32_platform.h"

#include <clocale>

namespace platform::win32 {

// Forwards unchanged to the Windows call. A null name makes an unnamed mutex, and a returned
// handle must be closed with CloseHandle.
HANDLE Win32System::CreateMutexA(LPSECURITY_ATTRIBUTES attributes, BOOL initialOwner, LPCSTR name) {
    return ::CreateMutexA(attributes, initialOwner, name);
}
DWORD Win32System::WaitForSingleObject(HANDLE handle, DWORD milliseconds) {
    return ::WaitForSingleObject(handle, milliseconds);
}

// Unlike WaitForSingleObject, this wait also ends when input matching wakeMask arrives, so a
// thread that owns windows can keep handling messages while it waits on the handles.
DWORD Win32System::MsgWaitForMultipleObjectsEx(DWORD count, const HANDLE* handles, DWORD milliseconds,
                                               DWORD wakeMask, DWORD flags) {
    return ::MsgWaitForMultipleObjectsEx(count, handles, milliseconds, wakeMask, flags);
}
BOOL Win32System::ReleaseMutex(HANDLE mutex) {
    return ::ReleaseMutex(mutex);
}
BOOL Win32System::CloseHandle(HANDLE handle) {
    return ::CloseHandle(handle);
}
BOOL Win32System::CreateProcessA(LPCSTR application, LPSTR commandLine,
                                 LPSECURITY_ATTRIBUTES processAttributes,
                                 LPSECURITY_ATTRIBUTES threadAttributes, BOOL inheritHandles, DWORD flags,
                                 LPVOID environment, LPCSTR currentDirectory, LPSTARTUPINFOA startupInfo,
                                 LPPROCESS_INFORMATION processInformation) {
    return ::CreateProcessA(application, commandLine, processAttributes, threadAttributes, inheritHandles,
                            flags, environment, currentDirectory, startupInfo, processInformation);
}
void Win32System::Sleep(DWORD milliseconds) {
    ::Sleep(milliseconds);
}
// ::ExitProcess does not return, so nothing after a call to this method runs.
void Win32System::ExitProcess(UINT exitCode) {
    ::ExitProcess(exitCode);
}
std::tm Win32System::localTime() {
    const std::time_t now = std::time(nullptr);
    // Value-initialised so that every field starts at zero before localtime_s fills it.
    std::tm result{};
    // localtime_s writes into the caller's struct rather than a shared static one, so calls from
    // several threads do not overwrite each other's results.
    localtime_s(&result, &now);
    return result;
}
// The size is in and out: it passes the buffer's capacity and comes back with the length written,
// terminating zero included.
BOOL Win32System::GetUserNameA(LPSTR buffer, LPDWORD size) {
    return ::GetUserNameA(buffer, size);
}
DWORD Win32System::GetModuleFileNameA(HMODULE module, LPSTR buffer, DWORD size) {
    return ::GetModuleFileNameA(module, buffer, size);
}

DWORD Win32System::GetModuleFileNameW(HMODULE module, LPWSTR buffer, DWORD size) {
    return ::GetModuleFileNameW(module, buffer, size);
}
std::string Win32System::setlocale(int category, const char* locale) {
    // With a null locale, std::setlocale only reports the current setting; it returns null when
    // the requested locale cannot be set.
    const char* name = std::setlocale(category, locale);
    // An empty string stands for the null result, so callers test for empty rather than for null.
    return name != nullptr ? std::string(name) : std::string();
}
HMODULE Win32System::LoadLibraryA(LPCSTR name) {
    return ::LoadLibraryA(name);
}
FARPROC Win32System::GetProcAddress(HMODULE module, LPCSTR name) {
    // The FARPROC must be cast to the function's real type before it is called; a null result
    // means the module has no such export.
    return ::GetProcAddress(module, name);
}
BOOL Win32System::FreeLibrary(HMODULE module) {
    return ::FreeLibrary(module);
}
DWORD Win32System::FormatMessageA(DWORD flags, LPCVOID source, DWORD messageId, DWORD languageId,
                                  LPSTR buffer, DWORD size, va_list* arguments) {
    return ::FormatMessageA(flags, source, messageId, languageId, buffer, size, arguments);
}

} // namespace platform::win32
