// In-memory printers whose pages are real EMF files: the real GDI opens each page file, reads its
// header and plays every record (into a small memory bitmap), so that damaged files reach the engine
// exactly as the system reads them, while the printers stay in memory.
#pragma once

#include <map>

#include "platform/scoped.h"
#include "testing/fake_printing.h"

namespace testing_support {

struct GdiObjectTraits {
    using Value = HGDIOBJ;
    static Value invalid() { return nullptr; }
    void close(Value value) const { ::DeleteObject(value); }
};
struct MemoryDcTraits {
    using Value = HDC;
    static Value invalid() { return nullptr; }
    void close(Value value) const { ::DeleteDC(value); }
};
struct RealMetafileTraits {
    using Value = HENHMETAFILE;
    static Value invalid() { return nullptr; }
    void close(Value value) const { ::DeleteEnhMetaFile(value); }
};

class RealMetafilePrinting : public FakePrinting {
public:
    RealMetafilePrinting();

    HENHMETAFILE GetEnhMetaFileA(LPCSTR path) override;
    UINT GetEnhMetaFileHeader(HENHMETAFILE metafile, UINT size, LPENHMETAHEADER header) override;
    UINT GetEnhMetaFileBits(HENHMETAFILE metafile, UINT size, LPBYTE data) override;
    BOOL PlayEnhMetaFile(HDC dc, HENHMETAFILE metafile, const RECT* bounds) override;
    BOOL DeleteEnhMetaFile(HENHMETAFILE metafile) override;

    // The system's metafile handles still open.
    [[nodiscard]] size_t openRealMetafiles() const { return real_.size(); }

private:
    // The bitmap outlives the DC it is selected into.
    platform::Scoped<GdiObjectTraits> bitmap_;
    platform::Scoped<MemoryDcTraits> canvas_;
    std::map<HENHMETAFILE, platform::Scoped<RealMetafileTraits>> real_; // the fake's handle -> the system's
};

} // namespace testing_support
