// The GDI seam: printer device contexts and enhanced metafile playback.
#pragma once

#include <windows.h>

#include "platform/scoped.h"

namespace platform {

// Results and last error exactly as the GDI function of the same name gives them.
class Gdi {
public:
    // A virtual destructor, so an implementation can be deleted through a Gdi pointer.
    virtual ~Gdi() = default;

    // Each method stands for the GDI call of the same name, so tests can put a recording
    // implementation in place of the system.
    virtual HDC CreateDCA(LPCSTR driver, LPCSTR device, LPCSTR output, const DEVMODEA* devMode) = 0;
    virtual int StartDocA(HDC dc, const DOCINFOA* docInfo) = 0;
    virtual int StartPage(HDC dc) = 0;
    virtual int EndPage(HDC dc) = 0;
    virtual int EndDoc(HDC dc) = 0;
    virtual int AbortDoc(HDC dc) = 0;
    virtual HDC ResetDCA(HDC dc, const DEVMODEA* devMode) = 0;
    virtual BOOL DeleteDC(HDC dc) = 0;
    virtual int GetDeviceCaps(HDC dc, int index) = 0;
    virtual BOOL SetViewportOrgEx(HDC dc, int x, int y, LPPOINT previous) = 0;
    virtual HENHMETAFILE GetEnhMetaFileA(LPCSTR path) = 0;
    virtual UINT GetEnhMetaFileHeader(HENHMETAFILE metafile, UINT size, LPENHMETAHEADER header) = 0;
    virtual UINT GetEnhMetaFileBits(HENHMETAFILE metafile, UINT size, LPBYTE data) = 0;
    virtual BOOL PlayEnhMetaFile(HDC dc, HENHMETAFILE metafile, const RECT* bounds) = 0;
    virtual BOOL DeleteEnhMetaFile(HENHMETAFILE metafile) = 0;
};

// Gives Scoped its empty value (a null HDC) and its release step; with no `gdi` set, close does
// nothing, so a default traits object never deletes a device context.
struct DeviceContextTraits {
    using Value = HDC;
    Gdi* gdi = nullptr;
    static Value invalid() { return nullptr; }
    void close(Value value) const {
        if (gdi != nullptr) {
            gdi->DeleteDC(value);
        }
    }
};
using ScopedDC = Scoped<DeviceContextTraits>;

// The same for enhanced metafiles: null is empty, and the metafile is released through
// DeleteEnhMetaFile on `gdi` when one is set.
struct EnhMetaFileTraits {
    using Value = HENHMETAFILE;
    Gdi* gdi = nullptr;
    static Value invalid() { return nullptr; }
    void close(Value value) const {
        if (gdi != nullptr) {
            gdi->DeleteEnhMetaFile(value);
        }
    }
};
using ScopedEnhMetaFile = Scoped<EnhMetaFileTraits>;

} // namespace platform
