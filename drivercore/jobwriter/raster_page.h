// A raster page as the converter (Ghostscript) writes it: a 24-bit uncompressed BMP of the whole page.
#pragma once

#include <windows.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/system.h"

namespace drivercore {

struct RasterPage {
    BITMAPINFO info{}; // 24 bits a pixel, no colour table
    std::string file;  // the whole file; the pixels begin at `pixelOffset`
    size_t pixelOffset = 0;

    [[nodiscard]] const BYTE* pixels() const {
        return reinterpret_cast<const BYTE*>(file.data()) + pixelOffset;
    }
    [[nodiscard]] LONG width() const { return info.bmiHeader.biWidth; }
    [[nodiscard]] LONG height() const { return std::abs(info.bmiHeader.biHeight); }
};

// The page from `path`; nothing, with the reason, when the file is missing, unreadable or not such a
// bitmap, or shorter than its pixels.
[[nodiscard]] std::optional<RasterPage> readRasterPage(const std::wstring& path, platform::System& system,
                                                       std::string& error);

} // namespace drivercore
