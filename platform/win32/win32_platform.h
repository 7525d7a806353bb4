// The real Win32 implementations of the seam, built by each program's entry and passed down.
#pragma once

#include "platform/gdi.h"
#include "platform/shell.h"
#include "platform/spooler.h"
#include "platform/system.h"
#include "platform/user_interface.h"

namespace platform::win32 {

class Win32Spooler : public Spooler {
public:
    // A handle opened here is to be closed through ClosePrinter of the same Spooler, which
    // openPrinter arranges by storing this object in the holder's traits.
    BOOL OpenPrinterA(LPSTR printerName, LPHANDLE printer, LPPRINTER_DEFAULTSA defaults) override;
    BOOL ClosePrinter(HANDLE printer) override;
    // mode selects the work: zero asks only for the size of the driver's DEVMODE, which callers
    // need before they fill output.
    LONG DocumentPropertiesA(HWND owner, HANDLE printer, LPSTR deviceName, PDEVMODEA output, PDEVMODEA input,
                             DWORD mode) override;
    int DeviceCapabilitiesA(LPCSTR device, LPCSTR port, WORD capability, LPSTR output,
                            const DEVMODEA* devMode) override;
    // A too-small buffer gives FALSE with ERROR_INSUFFICIENT_BUFFER and the size in needed, so
    // callers call once to measure and again to fill.
    BOOL GetPrinterA(HANDLE printer, DWORD level, LPBYTE buffer, DWORD size, LPDWORD needed) override;
    BOOL SetPrinterA(HANDLE printer, DWORD level, LPBYTE buffer, DWORD command) override;
    BOOL EnumPrintersA(DWORD flags, LPSTR name, DWORD level, LPBYTE buffer, DWORD size, LPDWORD needed,
                       LPDWORD returned) override;
    // firstJob is a zero-based position in the queue and jobCount a maximum; returned tells how
    // many entries were written.
    BOOL EnumJobsA(HANDLE printer, DWORD firstJob, DWORD jobCount, DWORD level, LPBYTE buffer, DWORD size,
                   LPDWORD needed, LPDWORD returned) override;
    BOOL SetJobA(HANDLE printer, DWORD jobId, DWORD level, LPBYTE job, DWORD command) override;
    BOOL AddFormA(HANDLE printer, DWORD level, LPBYTE form) override;
    BOOL GetDefaultPrinterA(LPSTR buffer, LPDWORD size) override;
};

// Stateless like the others; each override forwards to the gdi32 function of the same name, as
// win32_gdi.cpp shows.
class Win32Gdi : public Gdi {
public:
    HDC CreateDCA(LPCSTR driver, LPCSTR device, LPCSTR output, const DEVMODEA* devMode) override;
    int StartDocA(HDC dc, const DOCINFOA* docInfo) override;
    int StartPage(HDC dc) override;
    int EndPage(HDC dc) override;
    int EndDoc(HDC dc) override;
    int AbortDoc(HDC dc) override;
    HDC ResetDCA(HDC dc, const DEVMODEA* devMode) override;
    BOOL DeleteDC(HDC dc) override;
    int GetDeviceCaps(HDC dc, int index) override;
    BOOL SetViewportOrgEx(HDC dc, int x, int y, LPPOINT previous) override;
    HENHMETAFILE GetEnhMetaFileA(LPCSTR path) override;
    UINT GetEnhMetaFileHeader(HENHMETAFILE metafile, UINT size, LPENHMETAHEADER header) override;
    UINT GetEnhMetaFileBits(HENHMETAFILE metafile, UINT size, LPBYTE data) override;
    BOOL PlayEnhMetaFile(HDC dc, HENHMETAFILE metafile, const RECT* bounds) override;
    BOOL DeleteEnhMetaFile(HENHMETAFILE metafile) override;
};

// Has no fields, so a single instance carries nothing from one call to the next.
class Win32UserInterface : public UserInterface {
public:
    int MessageBoxExA(HWND owner, LPCSTR text, LPCSTR caption, UINT type, WORD language) override;
    int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) override;
    int MessageBoxExW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type, WORD language) override;
    int MessageBoxTimeoutA(MessageBoxTimeoutAFunction function, HWND owner, LPCSTR text, LPCSTR caption,
                           UINT type, WORD language, DWORD milliseconds) override;
    HWND FindWindowA(LPCSTR className, LPCSTR windowName) override;
    BOOL ShowWindow(HWND window, int command) override;
    BOOL BringWindowToTop(HWND window) override;
    BOOL SetForegroundWindow(HWND window) override;
    BOOL FlashWindow(HWND window, BOOL invert) override;
    LRESULT SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
};

// Its two path methods free the shell's item list themselves, so callers only get a std::string
// back.
class Win32Shell : public Shell {
public:
    bool SHGetSpecialFolderLocationPath(HWND owner, int csidl, std::string& path) override;
    BOOL SHGetSpecialFolderPathA(HWND owner, LPSTR path, int csidl, BOOL create) override;
    bool SHBrowseForFolderPath(LPBROWSEINFOA info, std::string& path) override;
    HINSTANCE ShellExecuteA(HWND owner, LPCSTR operation, LPCSTR file, LPCSTR parameters, LPCSTR directory,
                            INT showCommand) override;
    LPWSTR GetCommandLineW() override;
    LPWSTR* CommandLineToArgvW(LPCWSTR commandLine, int* count) override;
};

// Has no fields; all the state it touches belongs to the process, such as the last error and the
// runtime's locale that setlocale changes.
class Win32System : public System {
public:
    HANDLE CreateMutexA(LPSECURITY_ATTRIBUTES attributes, BOOL initialOwner, LPCSTR name) override;
    DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds) override;
    DWORD MsgWaitForMultipleObjectsEx(DWORD count, const HANDLE* handles, DWORD milliseconds, DWORD wakeMask,
                                      DWORD flags) override;
    BOOL ReleaseMutex(HANDLE mutex) override;
    BOOL CloseHandle(HANDLE handle) override;
    BOOL CreateProcessA(LPCSTR application, LPSTR commandLine, LPSECURITY_ATTRIBUTES processAttributes,
                        LPSECURITY_ATTRIBUTES threadAttributes, BOOL inheritHandles, DWORD flags,
                        LPVOID environment, LPCSTR currentDirectory, LPSTARTUPINFOA startupInfo,
                        LPPROCESS_INFORMATION processInformation) override;
    void Sleep(DWORD milliseconds) override;
    void ExitProcess(UINT exitCode) override;
    std::tm localTime() override;
    BOOL GetUserNameA(LPSTR buffer, LPDWORD size) override;
    DWORD GetModuleFileNameA(HMODULE module, LPSTR buffer, DWORD size) override;
    DWORD GetModuleFileNameW(HMODULE module, LPWSTR buffer, DWORD size) override;
    std::string setlocale(int category, const char* locale) override;
    HMODULE LoadLibraryA(LPCSTR name) override;
    FARPROC GetProcAddress(HMODULE module, LPCSTR name) override;
    BOOL FreeLibrary(HMODULE module) override;
    DWORD FormatMessageA(DWORD flags, LPCVOID source, DWORD messageId, DWORD languageId, LPSTR buffer,
                         DWORD size, va_list* arguments) override;
};

// The five real implementations together, as a program's entry builds them.
struct Win32Platform {
    // None of the five members holds state or refers to another, so their order of construction
    // and destruction does not matter.
    Win32Spooler spooler;
    Win32Gdi gdi;
    Win32UserInterface ui;
    Win32Shell shell;
    // Holders made with SystemHandleTraits or SystemLibraryTraits keep a pointer to this object,
    // so the Win32Platform must outlive every such holder.
    Win32System system;
};

} // namespace platform::win32
