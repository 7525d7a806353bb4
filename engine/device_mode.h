// The device mode of one printer's playback: fetched from the driver, given the job's paper and each
// page's orientation, and the page's place on the sheet.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/job_description.h"
#include "platform/spooler.h"

namespace engine {

// Device mode bytes that always hold at least a whole DEVMODEA, so every field can be written.
class DevMode {
public:
    explicit DevMode(std::vector<BYTE> bytes);
    [[nodiscard]] DEVMODEA* get() { return reinterpret_cast<DEVMODEA*>(bytes_.data()); }
    [[nodiscard]] DEVMODEA* operator->() { return get(); }
    [[nodiscard]] const std::vector<BYTE>& bytes() const { return bytes_; }

private:
    std::vector<BYTE> bytes_;
};

// The printer's current default device mode: DocumentProperties for the size, then with DM_OUT_BUFFER.
// Nothing when either call fails.
[[nodiscard]] std::optional<DevMode> fetchDefaultDevMode(platform::Spooler& spooler, HANDLE printer,
                                                         const std::string& printerName);

// The job's paper (form name, width, length, paper code) and, when asked, its copies; dmFields stays.
void applyJobPaper(DEVMODEA& mode, const JobPaper& paper, bool withCopies);

// Landscape when the frame's right edge lies beyond its bottom edge (the edges as they are).
[[nodiscard]] short pageOrientation(const RECTL& frame);

struct DeviceMetrics {
    int horzRes = 0; // pixels of the printable area
    int vertRes = 0;
    int horzSize = 0; // millimetres of the printable area
    int vertSize = 0;
};

// The frame (0.01 mm) in device pixels, each edge as edge × res ÷ (size × 100) in single precision,
// the product first, truncated toward zero.
[[nodiscard]] RECT destinationRectangle(const RECTL& frame, const DeviceMetrics& metrics);

// Whether the rectangle fits the printable area; a page that does not is placed from the sheet's corner.
[[nodiscard]] bool fitsPrintableArea(const RECT& bounds, const DeviceMetrics& metrics);

} // namespace engine
