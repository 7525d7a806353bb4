// Reading a converter's raster page and checking it before its pixels are used.
#include "drivercore/jobwriter/raster_page.h"

#include <cstring>

#include "drivercore/jobwriter/job_report.h"
#include "drivercore/jobwriter/whole_file.h"
#include "platform/text.h"

namespace drivercore {

std::optional<RasterPage> readRasterPage(const std::wstring& path, platform::System& system,
                                         std::string& error) {
    const std::string name = platform::narrow(path, CP_ACP);
    // The cause of a failed read is taken from the last error just after the call, before anything
    // else can change it.
    auto bytes = readWholeFile(path);
    if (!bytes) {
        const DWORD cause = ::GetLastError();
        error = cause == ERROR_FILE_NOT_FOUND || cause == ERROR_PATH_NOT_FOUND
                    ? "the page file " + name + " is missing"
                    : "cannot read the page file " + name + ": " + errorReason(system, cause);
        return std::nullopt;
    }
    RasterPage page;
    page.file = std::move(*bytes);
    BITMAPFILEHEADER fileHeader{};
    BITMAPINFOHEADER& info = page.info.bmiHeader;
    const size_t headers = sizeof(fileHeader) + sizeof(info);
    // A file shorter than both headers leaves them zeroed, so the check below fails on `bfType`.
    if (page.file.size() >= headers) {
        std::memcpy(&fileHeader, page.file.data(), sizeof(fileHeader));
        std::memcpy(&info, page.file.data() + sizeof(fileHeader), sizeof(info));
    }
    // `biSize` may be larger than the plain header's size (later header versions), and their extra
    // fields are ignored. A negative height marks top-down rows; `height()` takes its absolute
    // value, so the one height whose absolute value overflows `LONG` is refused.
    const bool sound = page.file.size() >= headers && fileHeader.bfType == 0x4D42 /* "BM" */ &&
                       info.biSize >= sizeof(info) && info.biWidth > 0 && info.biHeight != 0 &&
                       info.biHeight != LONG(0x80000000) && info.biPlanes == 1 && info.biBitCount == 24 &&
                       info.biCompression == BI_RGB;
    if (!sound) {
        error = "the page file " + name + " is damaged: it is not a 24-bit uncompressed BMP";
        return std::nullopt;
    }
    // Each row is padded to a multiple of 4 bytes, e.g. width 1001: 3003 + 3 = 3006, masked to
    // 3004. The 64-bit arithmetic keeps the width × 3 × height product from overflowing.
    const unsigned long long stride = (static_cast<unsigned long long>(info.biWidth) * 3 + 3) & ~3ull;
    const unsigned long long pixelBytes = stride * static_cast<unsigned long long>(page.height());
    page.pixelOffset = fileHeader.bfOffBits;
    // The offset is checked against the size first, so the subtraction below cannot wrap.
    if (page.pixelOffset < headers || page.pixelOffset > page.file.size() ||
        pixelBytes > page.file.size() - page.pixelOffset) {
        error = "the page file " + name + " is damaged: it is shorter than its pixels";
        return std::nullopt;
    }
    // The pixels are handed over with this plain header, whatever version the file's header had.
    info.biSize = sizeof(info);
    // Zero is allowed for BI_RGB. A zero colour count with 24 bits means no colour table, which
    // matches `info` holding none.
    info.biSizeImage = 0;
    info.biClrUsed = 0;
    return page;
}

} // namespace drivercore
