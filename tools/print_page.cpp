// tnd-printpage.exe: lists the printers Wine sees (EnumPrinters level 4) and prints one GDI page.
// Usage: tnd-printpage [PRINTER [TEXT]]; without arguments it only lists the printers.
#include <windows.h>
#include <winspool.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/text.h"

namespace {

// EnumPrinters is called twice: first with no buffer, only to learn the byte count in needed, then
// to fill a buffer of that size. The PRINTER_INFO_4A records point into that buffer, so the names
// are copied into strings before the buffer goes away.
std::vector<std::string> listPrinters() {
    DWORD needed = 0;
    DWORD returned = 0;
    ::EnumPrintersA(PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS, nullptr, 4, nullptr, 0, &needed,
                    &returned);
    std::vector<BYTE> buffer(needed);
    std::vector<std::string> names;
    // needed stays 0 when there are no printers or the first call failed; either way the list
    // comes back empty.
    if (needed == 0 || !::EnumPrintersA(PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS, nullptr, 4,
                                        buffer.data(), needed, &needed, &returned)) {
        return names;
    }
    const auto* info = reinterpret_cast<const PRINTER_INFO_4A*>(buffer.data());
    for (DWORD i = 0; i < returned; ++i) {
        names.emplace_back(info[i].pPrinterName);
    }
    return names;
}

int printPage(const std::string& printer, const std::string& text) {
    HDC dc = ::CreateDCA(nullptr, printer.c_str(), nullptr, nullptr);
    if (dc == nullptr) {
        std::fprintf(stderr, "CreateDC failed on %s: %lu\n", printer.c_str(), ::GetLastError());
        return 2;
    }
    DOCINFOA info{};
    info.cbSize = sizeof(info);
    info.lpszDocName = "Tandora smoke page";
    // Exit codes: 0 printed, 2 no device context (returned above), 3 a failed StartDoc, StartPage,
    // EndPage or EndDoc.
    int result = 0;
    if (::StartDocA(dc, &info) > 0 && ::StartPage(dc) > 0) {
        const int dpi = ::GetDeviceCaps(dc, LOGPIXELSY);
        // A negative height asks for that character height in device units: a quarter of the
        // vertical dots per inch, so 600 dpi gives -150, an 18-point font. The text then starts
        // one inch right of and below the device origin.
        HFONT font =
            ::CreateFontA(-dpi / 4, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Arial");
        HGDIOBJ old = ::SelectObject(dc, font);
        ::TextOutA(dc, dpi, dpi, text.c_str(), static_cast<int>(text.size()));
        ::SelectObject(dc, old);
        ::DeleteObject(font);
        if (::EndPage(dc) <= 0 || ::EndDoc(dc) <= 0) {
            result = 3;
        }
    } else {
        std::fprintf(stderr, "StartDoc/StartPage failed: %lu\n", ::GetLastError());
        ::AbortDoc(dc);
        result = 3;
    }
    ::DeleteDC(dc);
    return result;
}

} // namespace

int main(int argc, char** argv) {
    for (const auto& name : listPrinters()) {
        std::printf("printer: %s\n", name.c_str());
    }
    // Flushed so the printer list is out before anything printPage writes to stderr.
    std::fflush(stdout);
    if (argc < 2) {
        return 0;
    }
    return printPage(argv[1], argc > 2 ? argv[2] : "Tandora smoke page");
}
