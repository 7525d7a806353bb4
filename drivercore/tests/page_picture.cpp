// Reading written pages back: the header, and a playback into a memory bitmap.
#include "drivercore/tests/page_picture.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "drivercore/jobwriter/metafile_holders.h"
#include "testing/real_metafile_printing.h"
#include "testing/unix_command.h"

namespace drivercore_tests {

// Concatenates the build's fixtures folder with `name` through one '/' and hands the result to
// windowsPath, so callers pass plain file names such as "page 1.emf".
std::string fixture(const std::string& name) {
    return testing_support::windowsPath(TND_DRIVERCORE_FIXTURES "/" + name);
}

// Opens the metafile, reads only its header and returns its rclFrame. Nothing comes back when the
// file cannot be opened or the header read returns 0.
std::optional<RECTL> emfFrame(const std::string& path) {
    const drivercore::ScopedMetafile metafile(::GetEnhMetaFileA(path.c_str()));
    ENHMETAHEADER header{};
    if (!metafile || ::GetEnhMetaFileHeader(metafile.get(), sizeof(header), &header) == 0) {
        return std::nullopt;
    }
    return header.rclFrame;
}

namespace {

// Callback for EnumEnhMetaFile: `data` is the caller's vector of pens. Each record is checked
// against its size before any bytes are copied, so a short record adds nothing instead of being
// read past its end.
int CALLBACK collectPens(HDC, HANDLETABLE*, const ENHMETARECORD* record, int, LPARAM data) {
    auto& pens = *reinterpret_cast<std::vector<PenOfPage>*>(data);
    if (record->iType == EMR_CREATEPEN && record->nSize >= sizeof(EMRCREATEPEN)) {
        EMRCREATEPEN pen{};
        // Copied out into a local struct rather than read in place, so no field access depends on
        // how the record's bytes are aligned.
        std::memcpy(&pen, record, sizeof(pen));
        pens.push_back({record->iType, pen.lopn.lopnStyle, pen.lopn.lopnWidth.x});
    } else if (record->iType == EMR_EXTCREATEPEN && record->nSize >= 8 + 5 * 4 + 2 * 4) {
        // The file's EXTLOGPEN32 follows the record's five DWORDs: its style, then its width.
        DWORD fields[2]{};
        // Offset 8 skips iType and nSize, and 5 * 4 skips the five DWORDs: 8 + 20 = 28. The two
        // DWORDs read there need nSize of at least 36, which is the check above.
        std::memcpy(fields, reinterpret_cast<const BYTE*>(record) + 8 + 5 * 4, sizeof(fields));
        // The width is a DWORD in the file; it is stored as LONG to match the LOGPEN width that
        // EMR_CREATEPEN gives.
        pens.push_back({record->iType, fields[0], LONG(fields[1])});
    }
    // A nonzero return keeps the enumeration going, so every pen record in the file is visited.
    return 1;
}

} // namespace

// With a null DC, EnumEnhMetaFile only hands each record to collectPens and draws nothing. A file
// that cannot be opened gives an empty list.
std::vector<PenOfPage> pensOf(const std::string& path) {
    std::vector<PenOfPage> pens;
    const drivercore::ScopedMetafile metafile(::GetEnhMetaFileA(path.c_str()));
    if (metafile) {
        ::EnumEnhMetaFile(nullptr, metafile.get(), collectPens, &pens, nullptr);
    }
    return pens;
}

std::optional<InkBox> inkBox(const std::string& path, const PlayWindow& window) {
    const drivercore::ScopedMetafile metafile(::GetEnhMetaFileA(path.c_str()));
    if (!metafile) {
        return std::nullopt;
    }
    // The bitmap covers the window, or the whole sheet when a window size is 0. For example, a 210
    // mm sheet at 2 pixels per mm gives 420 columns, and a 50 mm window gives 100.
    const double scale = window.pixelsPerMm;
    const int width =
        int(std::lround((window.windowWidthMm > 0 ? window.windowWidthMm : window.sheetWidthMm) * scale));
    const int height =
        int(std::lround((window.windowHeightMm > 0 ? window.windowHeightMm : window.sheetHeightMm) * scale));
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    // With top-down rows, y counts from the sheet's top, and pixel (x, y) sits at y * width + x.
    // At 32 bits each row is exactly `width` DWORDs with no padding.
    info.bmiHeader.biHeight = -height; // top-down rows
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    const platform::Scoped<testing_support::MemoryDcTraits> dc(::CreateCompatibleDC(nullptr));
    const platform::Scoped<testing_support::GdiObjectTraits> bitmap(
        ::CreateDIBSection(dc.get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    // A zero width or height, or a failed allocation, leaves no bits to scan.
    if (!bitmap || bits == nullptr) {
        return std::nullopt;
    }
    // The previous object is kept so it can be selected back before the DC and bitmap are
    // released.
    const HGDIOBJ previous = ::SelectObject(dc.get(), bitmap.get());
    ::PatBlt(dc.get(), 0, 0, width, height, WHITENESS);
    // The whole sheet is mapped onto a rectangle shifted back by the window's corner, and the
    // page's frame is played onto it. With a window left of 10 mm at 2 pixels per mm, the sheet
    // runs from -20 to (210 - 10) * 2 = 400, so only the window's part lands inside the bitmap.
    const RECT sheet{LONG(std::lround(-window.windowLeftMm * scale)),
                     LONG(std::lround(-window.windowTopMm * scale)),
                     LONG(std::lround((window.sheetWidthMm - window.windowLeftMm) * scale)),
                     LONG(std::lround((window.sheetHeightMm - window.windowTopMm) * scale))};
    ::PlayEnhMetaFile(dc.get(), metafile.get(), &sheet);
    ::GdiFlush();
    // The starting values are inverted bounds, so the first ink pixel sets all four. When right is
    // still -1 after the scan, nothing was inked.
    int left = width, top = height, right = -1, bottom = -1;
    const auto* pixels = static_cast<const DWORD*>(bits);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Ink is at least half dark in one colour: a bitmap stretched smoothly blurs its edges.
            const DWORD pixel = pixels[size_t(y) * size_t(width) + size_t(x)];
            // Each mask tests the top bit of one colour byte. 0x00FFFF7F counts as ink because its
            // low byte is below 0x80, while a light grey 0x00C0C0C0 does not.
            if ((pixel & 0x80) == 0 || (pixel & 0x8000) == 0 || (pixel & 0x800000) == 0) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    ::SelectObject(dc.get(), previous);
    // Pixel bounds turn back into millimetres by dividing by the scale and adding the window's
    // corner. With left 20 px, scale 2 and window left 10 mm, the box starts at 20 mm; a last
    // inked column of 39 ends it at 10 + 40 / 2 = 30 mm.
    if (right < 0) {
        return std::nullopt;
    }
    // A pixel covers [x, x + 1): the box runs to the far edge of the last inked pixel.
    return InkBox{window.windowLeftMm + left / scale, window.windowTopMm + top / scale,
                  window.windowLeftMm + (right + 1) / scale, window.windowTopMm + (bottom + 1) / scale};
}

std::string bitmapWithBlackBox(int width, int height, int left, int top, int right, int bottom) {
    // Each BMP row is padded to a multiple of 4 bytes. For a width of 5, 15 bytes round up to (15
    // + 3) & ~3 = 16.
    const int stride = (width * 3 + 3) & ~3;
    BITMAPFILEHEADER file{};
    BITMAPINFOHEADER info{};
    // The BMP file type marker that readers check before the headers.
    file.bfType = 0x4D42;
    // A 24-bit BI_RGB image has no palette, so the pixels start right after the two headers.
    file.bfOffBits = sizeof(file) + sizeof(info);
    file.bfSize = DWORD(file.bfOffBits + stride * height);
    info.biSize = sizeof(info);
    info.biWidth = width;
    info.biHeight = height; // bottom-up
    info.biPlanes = 1;
    info.biBitCount = 24;
    info.biCompression = BI_RGB;
    // Every byte starts at 0xFF, which makes the picture white; the headers then overwrite the
    // first bytes.
    std::string bytes(file.bfSize, '\xFF');
    std::memcpy(bytes.data(), &file, sizeof(file));
    std::memcpy(bytes.data() + sizeof(file), &info, sizeof(info));
    for (int row = top; row < bottom; ++row) {
        // For example, with height 10, picture row 2 is stored as row 7.
        const size_t stored = size_t(height - 1 - row); // the last row of the picture comes first
        // Three zero bytes per pixel blacken columns left to right - 1 of that stored row.
        std::memset(bytes.data() + file.bfOffBits + stored * size_t(stride) + size_t(left) * 3, 0,
                    size_t(right - left) * 3);
    }
    return bytes;
}

} // namespace drivercore_tests
