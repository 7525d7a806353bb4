// The real print spooler: each call forwards to winspool.
#include "platform/win32/win32_platform.h"

namespace platform::win32 {

// Every method passes its arguments unchanged to the winspool function of the same name, so
// results and the last error are winspool's own.
BOOL Win32Spooler::OpenPrinterA(LPSTR printerName, LPHANDLE printer, LPPRINTER_DEFAULTSA defaults) {
    return ::OpenPrinterA(printerName, printer, defaults);
}
// Called by PrinterHandleTraits through the Spooler interface for each handle that openPrinter
// returns.
BOOL Win32Spooler::ClosePrinter(HANDLE printer) {
    return ::ClosePrinter(printer);
}
LONG Win32Spooler::DocumentPropertiesA(HWND owner, HANDLE printer, LPSTR deviceName, PDEVMODEA output,
                                       PDEVMODEA input, DWORD mode) {
    return ::DocumentPropertiesA(owner, printer, deviceName, output, input, mode);
}
// With a null output buffer, winspool returns how many entries the capability has, or -1 when it
// fails or is not supported.
int Win32Spooler::DeviceCapabilitiesA(LPCSTR device, LPCSTR port, WORD capability, LPSTR output,
                                      const DEVMODEA* devMode) {
    return ::DeviceCapabilitiesA(device, port, capability, output, devMode);
}
BOOL Win32Spooler::GetPrinterA(HANDLE printer, DWORD level, LPBYTE buffer, DWORD size, LPDWORD needed) {
    return ::GetPrinterA(printer, level, buffer, size, needed);
}
BOOL Win32Spooler::SetPrinterA(HANDLE printer, DWORD level, LPBYTE buffer, DWORD command) {
    return ::SetPrinterA(printer, level, buffer, command);
}
// The count of entries written goes to returned; needed holds the byte size when the buffer is too
// small.
BOOL Win32Spooler::EnumPrintersA(DWORD flags, LPSTR name, DWORD level, LPBYTE buffer, DWORD size,
                                 LPDWORD needed, LPDWORD returned) {
    return ::EnumPrintersA(flags, name, level, buffer, size, needed, returned);
}
BOOL Win32Spooler::EnumJobsA(HANDLE printer, DWORD firstJob, DWORD jobCount, DWORD level, LPBYTE buffer,
                             DWORD size, LPDWORD needed, LPDWORD returned) {
    return ::EnumJobsA(printer, firstJob, jobCount, level, buffer, size, needed, returned);
}
BOOL Win32Spooler::SetJobA(HANDLE printer, DWORD jobId, DWORD level, LPBYTE job, DWORD command) {
    return ::SetJobA(printer, jobId, level, job, command);
}
BOOL Win32Spooler::AddFormA(HANDLE printer, DWORD level, LPBYTE form) {
    return ::AddFormA(printer, level, form);
}
// size is in characters and includes the terminating null; when it is too small, the call fails
// with ERROR_INSUFFICIENT_BUFFER and size gets the length needed.
BOOL Win32Spooler::GetDefaultPrinterA(LPSTR buffer, LPDWORD size) {
    return ::GetDefaultPrinterA(buffer, size);
}

} // namespace platform::win32
