// The private CUPS seen through Wine: its printers are listed, and a GDI page arrives as a PDF.
#include <gtest/gtest.h>

#include <windows.h>
#include <winspool.h>

#include <algorithm>
#include <string>
#include <vector>

#include "testing/unix_command.h"

namespace {

// The first call passes no buffer only to learn the size it needs. With no printers, needed stays
// 0 and the list is empty.
std::vector<std::string> printersAtLevel4() {
    DWORD needed = 0;
    DWORD returned = 0;
    EnumPrintersA(PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS, nullptr, 4, nullptr, 0, &needed, &returned);
    std::vector<BYTE> buffer(needed);
    std::vector<std::string> names;
    if (needed != 0 && EnumPrintersA(PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS, nullptr, 4, buffer.data(),
                                     needed, &needed, &returned)) {
        // Level 4 fills the buffer with an array of entries whose name pointers point into that
        // same buffer. The names are therefore copied before the buffer goes.
        const auto* info = reinterpret_cast<const PRINTER_INFO_4A*>(buffer.data());
        for (DWORD i = 0; i < returned; ++i) {
            names.emplace_back(info[i].pPrinterName);
        }
    }
    return names;
}

TEST(CupsSmoke, WineListsThePrivatePrinters) {
    const auto names = printersAtLevel4();
    for (const char* expected : {"Tnd-PDF-A", "Tnd-PDF-B", "Tnd-PDF-C", "Tnd-Margins"}) {
        EXPECT_NE(std::find(names.begin(), names.end(), expected), names.end()) << expected;
    }
}

// Only the margin queue has a printable area inside the sheet's edge, so its offsets are positive.
// The plain PDF queue starts at the sheet's corner.
TEST(CupsSmoke, MarginPrinterHasPhysicalOffsets) {
    HDC dc = CreateDCA(nullptr, "Tnd-Margins", nullptr, nullptr);
    ASSERT_NE(dc, nullptr);
    EXPECT_GT(GetDeviceCaps(dc, PHYSICALOFFSETX), 0);
    EXPECT_GT(GetDeviceCaps(dc, PHYSICALOFFSETY), 0);
    DeleteDC(dc);
    dc = CreateDCA(nullptr, "Tnd-PDF-A", nullptr, nullptr);
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(GetDeviceCaps(dc, PHYSICALOFFSETX), 0);
    DeleteDC(dc);
}

TEST(CupsSmoke, GdiPageArrivesAsPdfWithItsText) {
    const std::string folder = testing_support::cupsOutputFolder("Tnd-PDF-B");
    // The snapshot taken before printing lets waitForNewPdf pick out only the file this page
    // produces.
    const auto before = testing_support::pdfFiles(folder);

    HDC dc = CreateDCA(nullptr, "Tnd-PDF-B", nullptr, nullptr);
    ASSERT_NE(dc, nullptr);
    DOCINFOA info{};
    info.cbSize = sizeof(info);
    info.lpszDocName = "smoke";
    ASSERT_GT(StartDocA(dc, &info), 0);
    ASSERT_GT(StartPage(dc), 0);
    const int dpi = GetDeviceCaps(dc, LOGPIXELSY);
    // A negative height sets the character height: at 300 dpi it is -75, a quarter inch (18
    // points).
    HFONT font = CreateFontA(-dpi / 4, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Arial");
    HGDIOBJ old = SelectObject(dc, font);
    const char text[] = "Tandora smoke page 4711";
    // The text starts one inch right and down. sizeof minus one leaves out the terminating null.
    TextOutA(dc, dpi, dpi, text, int(sizeof(text) - 1));
    SelectObject(dc, old);
    DeleteObject(font);
    ASSERT_GT(EndPage(dc), 0);
    ASSERT_GT(EndDoc(dc), 0);
    DeleteDC(dc);

    // EndDoc only hands the page to the spooler, so the PDF is waited for until it appears and
    // stops growing.
    const auto pdf = testing_support::waitForNewPdf(folder, before);
    ASSERT_TRUE(pdf.has_value()) << "no PDF arrived in " << folder;
    EXPECT_NE(testing_support::pdfText(*pdf).find("Tandora smoke page 4711"), std::string::npos);
}

} // namespace
