// One page of a document drawn with GDI onto any device context: a metafile being recorded or a printer.
#include "tools/submitter/page_drawing.h"

#include "platform/scoped.h"

namespace submitter {

namespace {

struct GdiObjectTraits {
    using Value = HGDIOBJ;
    static Value invalid() { return nullptr; }
    void close(Value object) const { ::DeleteObject(object); }
};

void drawText(HDC dc, int left, int top, const std::wstring& text) {
    ::TextOutW(dc, left, top, text.c_str(), static_cast<int>(text.size()));
}

} // namespace

void drawPage(HDC dc, const Document& document, size_t pageIndex, PageSize size) {
    const Page& page = document.pages[pageIndex];
    // Logical units of a tenth of a millimetre, whatever the device's resolution.
    ::SetMapMode(dc, MM_ANISOTROPIC);
    ::SetWindowExtEx(dc, size.width, size.height, nullptr);
    ::SetViewportExtEx(
        dc, ::MulDiv(size.width, ::GetDeviceCaps(dc, HORZRES), ::GetDeviceCaps(dc, HORZSIZE) * 10),
        ::MulDiv(size.height, ::GetDeviceCaps(dc, VERTRES), ::GetDeviceCaps(dc, VERTSIZE) * 10), nullptr);
    const platform::Scoped<GdiObjectTraits> font(::CreateFontW(
        -kFontHeight, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
        CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FIXED_PITCH | FF_MODERN, L"Courier New"));
    const HGDIOBJ previousFont = ::SelectObject(dc, font.get());
    const HGDIOBJ previousBrush = ::SelectObject(dc, ::GetStockObject(NULL_BRUSH));
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextAlign(dc, TA_TOP | TA_LEFT | TA_NOUPDATECP);

    // A thin frame around the text area shows the page's placement on the sheet.
    ::Rectangle(dc, kMargin / 2, kMargin / 2, size.width - kMargin / 2, size.height - kMargin / 2);
    for (size_t line = 0; line < page.lines.size(); ++line) {
        drawText(dc, kMargin, lineTop(static_cast<int>(line)), page.lines[line]);
    }
    drawText(dc, kMargin, footerTop(size), pageNumberLine(pageIndex, document.pages.size()));

    ::SelectObject(dc, previousBrush);
    ::SelectObject(dc, previousFont);
}

} // namespace submitter
