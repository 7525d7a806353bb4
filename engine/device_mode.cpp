// The device mode of one printer's playback and the page's place on the sheet.
#include "engine/device_mode.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

namespace {

// Float to int toward zero; a value no int can hold (a device that reports a size of 0) gives 0
// instead of undefined behaviour.
int truncated(float value) {
    if (!std::isfinite(value) || value >= 2147483648.0f || value < -2147483648.0f) {
        return 0;
    }
    return static_cast<int>(value);
}

int toPixels(LONG edge, int resolution, int sizeMillimetres) {
    const float product = static_cast<float>(edge) * static_cast<float>(resolution);
    return truncated(product / (static_cast<float>(sizeMillimetres) * 100.0f));
}

} // namespace

DevMode::DevMode(std::vector<BYTE> bytes) : bytes_(std::move(bytes)) {
    if (bytes_.size() < sizeof(DEVMODEA)) {
        bytes_.resize(sizeof(DEVMODEA), 0);
    }
}

std::optional<DevMode> fetchDefaultDevMode(platform::Spooler& spooler, HANDLE printer,
                                           const std::string& printerName) {
    std::string name = printerName;
    const LONG size = spooler.DocumentPropertiesA(nullptr, printer, name.data(), nullptr, nullptr, 0);
    if (size <= 0) {
        return std::nullopt;
    }
    DevMode mode(std::vector<BYTE>(size_t(size), 0));
    if (spooler.DocumentPropertiesA(nullptr, printer, name.data(), mode.get(), nullptr, DM_OUT_BUFFER) !=
        IDOK) {
        return std::nullopt;
    }
    return mode;
}

void applyJobPaper(DEVMODEA& mode, const JobPaper& paper, bool withCopies) {
    std::memset(mode.dmFormName, 0, sizeof(mode.dmFormName));
    std::memcpy(mode.dmFormName, paper.formName.data(),
                std::min(paper.formName.size(), sizeof(mode.dmFormName) - 1));
    mode.dmPaperWidth = static_cast<short>(paper.paperWidth);
    mode.dmPaperLength = static_cast<short>(paper.paperLength);
    mode.dmPaperSize = static_cast<short>(paper.paperCode);
    if (withCopies) {
        mode.dmCopies = static_cast<short>(paper.copies);
    }
}

short pageOrientation(const RECTL& frame) {
    return frame.right > frame.bottom ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
}

RECT destinationRectangle(const RECTL& frame, const DeviceMetrics& metrics) {
    return RECT{toPixels(frame.left, metrics.horzRes, metrics.horzSize),
                toPixels(frame.top, metrics.vertRes, metrics.vertSize),
                toPixels(frame.right, metrics.horzRes, metrics.horzSize),
                toPixels(frame.bottom, metrics.vertRes, metrics.vertSize)};
}

bool fitsPrintableArea(const RECT& bounds, const DeviceMetrics& metrics) {
    // In 64 bits: the edges of a strange frame may lie far apart.
    const LONGLONG width = LONGLONG(bounds.right) - bounds.left;
    const LONGLONG height = LONGLONG(bounds.bottom) - bounds.top;
    return !(metrics.horzRes < width || metrics.vertRes < height);
}

} // namespace engine
