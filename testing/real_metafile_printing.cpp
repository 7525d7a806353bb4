// In-memory printers whose pages are real EMF files read and played by the real GDI.
#include "testing/real_metafile_printing.h"

namespace testing_support {

namespace {
// Small enough to be quick, large enough that drawing records really draw.
constexpr int kCanvasPixels = 64;
} // namespace

RealMetafilePrinting::RealMetafilePrinting()
    : bitmap_(::CreateBitmap(kCanvasPixels, kCanvasPixels, 1, 32, nullptr)),
      canvas_(::CreateCompatibleDC(nullptr)) {
    ::SelectObject(canvas_.get(), bitmap_.get());
}

// The fake learns the page under its path with the frame the system reads, so that its record of
// calls and printed pages stays complete; a file the system refuses is refused here too.
HENHMETAFILE RealMetafilePrinting::GetEnhMetaFileA(LPCSTR path) {
    platform::Scoped<RealMetafileTraits> real(::GetEnhMetaFileA(path));
    if (!real) {
        const DWORD error = ::GetLastError();
        // Recorded through the fake, which forgets the path (the page may have been read before its file
        // went) and fails as well.
        removeMetafile(path != nullptr ? path : "");
        (void)FakePrinting::GetEnhMetaFileA(path);
        ::SetLastError(error == ERROR_SUCCESS ? ERROR_INVALID_DATA : error);
        return nullptr;
    }
    ENHMETAHEADER header{};
    RECTL frame{};
    if (::GetEnhMetaFileHeader(real.get(), sizeof(header), &header) != 0) {
        frame = header.rclFrame;
    }
    addMetafile(path, frame);
    const HENHMETAFILE fake = FakePrinting::GetEnhMetaFileA(path);
    if (fake != nullptr) {
        real_[fake] = std::move(real);
    }
    return fake;
}

UINT RealMetafilePrinting::GetEnhMetaFileHeader(HENHMETAFILE metafile, UINT size, LPENHMETAHEADER header) {
    const UINT faked = FakePrinting::GetEnhMetaFileHeader(metafile, size, header);
    const auto found = real_.find(metafile);
    if (faked == 0 || found == real_.end()) {
        return faked;
    }
    return ::GetEnhMetaFileHeader(found->second.get(), size, header);
}

UINT RealMetafilePrinting::GetEnhMetaFileBits(HENHMETAFILE metafile, UINT size, LPBYTE data) {
    const UINT faked = FakePrinting::GetEnhMetaFileBits(metafile, size, data);
    const auto found = real_.find(metafile);
    if (faked == 0 || found == real_.end()) {
        return faked;
    }
    return ::GetEnhMetaFileBits(found->second.get(), size, data);
}

BOOL RealMetafilePrinting::PlayEnhMetaFile(HDC dc, HENHMETAFILE metafile, const RECT* bounds) {
    const BOOL faked = FakePrinting::PlayEnhMetaFile(dc, metafile, bounds);
    const auto found = real_.find(metafile);
    if (!faked || found == real_.end()) {
        return faked;
    }
    // The page's own rectangle, so that the records are transformed as on the printer.
    return ::PlayEnhMetaFile(canvas_.get(), found->second.get(), bounds);
}

BOOL RealMetafilePrinting::DeleteEnhMetaFile(HENHMETAFILE metafile) {
    if (!FakePrinting::DeleteEnhMetaFile(metafile)) {
        return FALSE;
    }
    const auto found = real_.find(metafile);
    if (found == real_.end()) {
        return TRUE;
    }
    const BOOL deleted = ::DeleteEnhMetaFile(found->second.release());
    real_.erase(found);
    return deleted;
}

} // namespace testing_support
