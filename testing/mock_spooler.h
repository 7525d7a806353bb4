// A spooler mock (GoogleMock): every call fails unless the test says otherwise.
#pragma once

#include <gmock/gmock.h>

#include "platform/spooler.h"

namespace testing_support {

// Each method overrides the platform::Spooler function of the same signature. A call with no
// expectation or ON_CALL returns the type's default value: zero, which is FALSE for the BOOL
// methods.
class MockSpooler : public platform::Spooler {
public:
    // By default this returns FALSE and leaves *printer unwritten. A test that needs a handle
    // gives it through an action such as SetArgPointee<1>.
    MOCK_METHOD(BOOL, OpenPrinterA, (LPSTR printerName, LPHANDLE printer, LPPRINTER_DEFAULTSA defaults),
                (override));
    MOCK_METHOD(BOOL, ClosePrinter, (HANDLE printer), (override));
    MOCK_METHOD(LONG, DocumentPropertiesA,
                (HWND owner, HANDLE printer, LPSTR deviceName, PDEVMODEA output, PDEVMODEA input, DWORD mode),
                (override));
    MOCK_METHOD(int, DeviceCapabilitiesA,
                (LPCSTR device, LPCSTR port, WORD capability, LPSTR output, const DEVMODEA* devMode),
                (override));
    // Left unset, this returns FALSE without writing `needed`, so a size query followed by a read
    // needs both steps set by the test.
    MOCK_METHOD(BOOL, GetPrinterA, (HANDLE printer, DWORD level, LPBYTE buffer, DWORD size, LPDWORD needed),
                (override));
    MOCK_METHOD(BOOL, SetPrinterA, (HANDLE printer, DWORD level, LPBYTE buffer, DWORD command), (override));
    MOCK_METHOD(BOOL, EnumPrintersA,
                (DWORD flags, LPSTR name, DWORD level, LPBYTE buffer, DWORD size, LPDWORD needed,
                 LPDWORD returned),
                (override));
    MOCK_METHOD(BOOL, EnumJobsA,
                (HANDLE printer, DWORD firstJob, DWORD jobCount, DWORD level, LPBYTE buffer, DWORD size,
                 LPDWORD needed, LPDWORD returned),
                (override));
    MOCK_METHOD(BOOL, SetJobA, (HANDLE printer, DWORD jobId, DWORD level, LPBYTE job, DWORD command),
                (override));
    MOCK_METHOD(BOOL, AddFormA, (HANDLE printer, DWORD level, LPBYTE form), (override));
    // Left unset, this returns FALSE without filling the buffer or the size.
    MOCK_METHOD(BOOL, GetDefaultPrinterA, (LPSTR buffer, LPDWORD size), (override));
};

} // namespace testing_support
