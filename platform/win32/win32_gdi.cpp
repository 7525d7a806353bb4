// The real GDI: each call forwards to gdi32.
#include "platform/win32/win32_platform.h"

namespace platform::win32 {

// Every method passes its arguments unchanged to the gdi32 function of the same name, so results
// and the last error are gdi32's own.
HDC Win32Gdi::CreateDCA(LPCSTR driver, LPCSTR device, LPCSTR output, const DEVMODEA* devMode) {
    return ::CreateDCA(driver, device, output, devMode);
}
int Win32Gdi::StartDocA(HDC dc, const DOCINFOA* docInfo) {
    return ::StartDocA(dc, docInfo);
}
int Win32Gdi::StartPage(HDC dc) {
    return ::StartPage(dc);
}
int Win32Gdi::EndPage(HDC dc) {
    return ::EndPage(dc);
}
int Win32Gdi::EndDoc(HDC dc) {
    return ::EndDoc(dc);
}
int Win32Gdi::AbortDoc(HDC dc) {
    return ::AbortDoc(dc);
}
// gdi32 returns the same dc on success and null on failure, so a caller keeps using the dc it
// already holds.
HDC Win32Gdi::ResetDCA(HDC dc, const DEVMODEA* devMode) {
    return ::ResetDCA(dc, devMode);
}
BOOL Win32Gdi::DeleteDC(HDC dc) {
    return ::DeleteDC(dc);
}
int Win32Gdi::GetDeviceCaps(HDC dc, int index) {
    return ::GetDeviceCaps(dc, index);
}
BOOL Win32Gdi::SetViewportOrgEx(HDC dc, int x, int y, LPPOINT previous) {
    return ::SetViewportOrgEx(dc, x, y, previous);
}
// The caller owns the returned handle and frees it with DeleteEnhMetaFile.
HENHMETAFILE Win32Gdi::GetEnhMetaFileA(LPCSTR path) {
    return ::GetEnhMetaFileA(path);
}
// With a null header, gdi32 returns the header size needed instead of copying; GetEnhMetaFileBits
// below does the same with a null data buffer.
UINT Win32Gdi::GetEnhMetaFileHeader(HENHMETAFILE metafile, UINT size, LPENHMETAHEADER header) {
    return ::GetEnhMetaFileHeader(metafile, size, header);
}
UINT Win32Gdi::GetEnhMetaFileBits(HENHMETAFILE metafile, UINT size, LPBYTE data) {
    return ::GetEnhMetaFileBits(metafile, size, data);
}
BOOL Win32Gdi::PlayEnhMetaFile(HDC dc, HENHMETAFILE metafile, const RECT* bounds) {
    return ::PlayEnhMetaFile(dc, metafile, bounds);
}
BOOL Win32Gdi::DeleteEnhMetaFile(HENHMETAFILE metafile) {
    return ::DeleteEnhMetaFile(metafile);
}

} // namespace platform::win32
