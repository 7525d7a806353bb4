// One page of a document drawn with GDI into an EMF file.
#include "tools/submitter/emf_page.h"

#include <windows.h>

#include "platform/scoped.h"
#include "tools/submitter/page_layout.h"

namespace submitter {

namespace {

// A metafile still being recorded: closing it finishes the file and releases its handle.
struct RecordingMetafileTraits {
    using Value = HDC;
    static Value invalid() { return nullptr; }
    void close(Value dc) const {
        if (HENHMETAFILE metafile = ::CloseEnhMetaFile(dc)) {
            ::DeleteEnhMetaFile(metafile);
        }
    }
};

struct GdiObjectTraits {
    using Value = HGDIOBJ;
    static Value invalid() { return nullptr; }
    void close(Value object) const { ::DeleteObject(object); }
};

void drawText(HDC dc, int left, int top, const std::wstring& text) {
    ::TextOutW(dc, left, top, text.c_str(), static_cast<int>(text.size()));
}

} // namespace

bool writeEmfPage(const std::wstring& path, const Document& document, size_t pageIndex, const Paper& paper) {
    const Page& page = document.pages[pageIndex];
    const PageSize size = orientedSize(paper, page.landscape);
    // The frame in hundredths of a millimetre; the screen is the reference device.
    const RECT frame{0, 0, size.width * 10, size.height * 10};
    const std::wstring description =
        L"Tandora job submitter" + std::wstring(1, L'\0') + document.name + L'\0';
    platform::Scoped<RecordingMetafileTraits> dc(
        ::CreateEnhMetaFileW(nullptr, path.c_str(), &frame, description.c_str()));
    if (!dc) {
        return false;
    }
    // Logical units of a tenth of a millimetre, whatever the reference device's resolution.
    ::SetMapMode(dc.get(), MM_ANISOTROPIC);
    ::SetWindowExtEx(dc.get(), size.width, size.height, nullptr);
    ::SetViewportExtEx(
        dc.get(),
        ::MulDiv(size.width, ::GetDeviceCaps(dc.get(), HORZRES), ::GetDeviceCaps(dc.get(), HORZSIZE) * 10),
        ::MulDiv(size.height, ::GetDeviceCaps(dc.get(), VERTRES), ::GetDeviceCaps(dc.get(), VERTSIZE) * 10),
        nullptr);
    const platform::Scoped<GdiObjectTraits> font(::CreateFontW(
        -kFontHeight, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
        CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FIXED_PITCH | FF_MODERN, L"Courier New"));
    const HGDIOBJ previousFont = ::SelectObject(dc.get(), font.get());
    const HGDIOBJ previousBrush = ::SelectObject(dc.get(), ::GetStockObject(NULL_BRUSH));
    ::SetBkMode(dc.get(), TRANSPARENT);
    ::SetTextAlign(dc.get(), TA_TOP | TA_LEFT | TA_NOUPDATECP);

    // A thin frame around the text area shows the page's placement on the sheet.
    ::Rectangle(dc.get(), kMargin / 2, kMargin / 2, size.width - kMargin / 2, size.height - kMargin / 2);
    for (size_t line = 0; line < page.lines.size(); ++line) {
        drawText(dc.get(), kMargin, lineTop(static_cast<int>(line)), page.lines[line]);
    }
    drawText(dc.get(), kMargin, footerTop(size), pageNumberLine(pageIndex, document.pages.size()));

    ::SelectObject(dc.get(), previousBrush);
    ::SelectObject(dc.get(), previousFont);
    HENHMETAFILE metafile = ::CloseEnhMetaFile(dc.release());
    if (metafile == nullptr) {
        return false;
    }
    ::DeleteEnhMetaFile(metafile);
    return true;
}

} // namespace submitter
