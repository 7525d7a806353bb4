// A GDI double that forwards every call to the real GDI and records resets and viewport origins.
#include "testing/recording_gdi.h"

namespace testing_support {

// Copies the matching entries in recorded order, and gives an empty list for a printer never
// reset.
std::vector<RecordedReset> RecordingGdi::resetsOf(const std::string& printer) const {
    std::vector<RecordedReset> result;
    for (const auto& reset : resets) {
        if (reset.printer == printer) {
            result.push_back(reset);
        }
    }
    return result;
}

// Only a successful DC is mapped to its device name, and a null device is stored as "".
HDC RecordingGdi::CreateDCA(LPCSTR driver, LPCSTR device, LPCSTR output, const DEVMODEA* devMode) {
    const HDC dc = Win32Gdi::CreateDCA(driver, device, output, devMode);
    if (dc != nullptr) {
        printers_[dc] = device != nullptr ? device : "";
    }
    return dc;
}

// Only successful resets that carry a device mode are recorded. The copy covers the public and
// driver parts, for example dmSize 156 + dmDriverExtra 40 = 196 bytes. The capabilities are read
// through the base class, on the DC after the reset.
HDC RecordingGdi::ResetDCA(HDC dc, const DEVMODEA* devMode) {
    const HDC result = Win32Gdi::ResetDCA(dc, devMode);
    if (result != nullptr && devMode != nullptr) {
        const auto* bytes = reinterpret_cast<const BYTE*>(devMode);
        resets.push_back({printers_[dc],
                          {bytes, bytes + devMode->dmSize + devMode->dmDriverExtra},
                          Win32Gdi::GetDeviceCaps(dc, HORZRES),
                          Win32Gdi::GetDeviceCaps(dc, VERTRES),
                          Win32Gdi::GetDeviceCaps(dc, LOGPIXELSX)});
    }
    return result;
}

// Recorded before forwarding, so failed calls appear too. A DC that CreateDCA never saw is
// recorded under "" and added to the map.
BOOL RecordingGdi::SetViewportOrgEx(HDC dc, int x, int y, LPPOINT previous) {
    origins.push_back({printers_[dc], {x, y}});
    return Win32Gdi::SetViewportOrgEx(dc, x, y, previous);
}

// Dropped so that a later DC reusing the same handle value does not inherit the old printer name.
BOOL RecordingGdi::DeleteDC(HDC dc) {
    printers_.erase(dc);
    return Win32Gdi::DeleteDC(dc);
}

} // namespace testing_support
