// A GDI double that forwards every call to the real GDI and records, per printer, the device modes
// given to ResetDC with what the device reported after it, and the viewport origins set.
#pragma once

#include <windows.h>

#include <map>
#include <string>
#include <vector>

#include "platform/win32/win32_platform.h"

namespace testing_support {

struct RecordedReset {
    std::string printer;
    std::vector<BYTE> devMode; // dmSize + dmDriverExtra bytes as passed
    int horzRes = 0;           // GetDeviceCaps after the reset
    int vertRes = 0;
    int logPixelsX = 0;
};

struct RecordedOrigin {
    std::string printer;
    POINT origin{};
};

class RecordingGdi : public platform::win32::Win32Gdi {
public:
    std::vector<RecordedReset> resets;
    std::vector<RecordedOrigin> origins;

    // The resets of one printer, in order.
    [[nodiscard]] std::vector<RecordedReset> resetsOf(const std::string& printer) const;

    HDC CreateDCA(LPCSTR driver, LPCSTR device, LPCSTR output, const DEVMODEA* devMode) override;
    HDC ResetDCA(HDC dc, const DEVMODEA* devMode) override;
    BOOL SetViewportOrgEx(HDC dc, int x, int y, LPPOINT previous) override;
    BOOL DeleteDC(HDC dc) override;

private:
    std::map<HDC, std::string> printers_;
};

} // namespace testing_support
