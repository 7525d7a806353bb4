// render_print.exe: the user's way without Tandora, printing the same document once per printer in a
// row: the submitter's renderer draws every page straight onto each printer, switching the orientation
// per page as an application does. Usage: render_print PAGES PRINTER...
#include <windows.h>
#include <winspool.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/bench_job.h"
#include "tools/submitter/page_drawing.h"

namespace {

// Gets the printer's default device mode, closes the printer, then prints one document on a DC
// made from that mode, with one printed page per document page. Returns false at the first step
// that fails.
bool print(const submitter::Document& document, const std::string& printer) {
    std::string name = printer;
    HANDLE handle = nullptr;
    if (!::OpenPrinterA(name.data(), &handle, nullptr)) {
        return false;
    }
    // The first call with no buffer returns the size the device mode needs; the second call fills
    // a buffer of exactly that size.
    std::vector<BYTE> mode(size_t(::DocumentPropertiesA(nullptr, handle, name.data(), nullptr, nullptr, 0)));
    auto* devMode = reinterpret_cast<DEVMODEA*>(mode.data());
    ::DocumentPropertiesA(nullptr, handle, name.data(), devMode, nullptr, DM_OUT_BUFFER);
    ::ClosePrinter(handle);

    const HDC dc = ::CreateDCA(nullptr, name.c_str(), nullptr, devMode);
    DOCINFOA docInfo{sizeof(DOCINFOA), "Quarterly report.txt", nullptr, nullptr, 0};
    if (dc == nullptr || ::StartDocA(dc, &docInfo) <= 0) {
        return false;
    }
    bool printed = true;
    for (size_t page = 0; page < document.pages.size() && printed; ++page) {
        const bool landscape = document.pages[page].landscape;
        // The orientation is set before each page and applied with ResetDCA. DM_ORIENTATION is set
        // so the field is marked as valid in the mode passed to ResetDCA.
        devMode->dmOrientation = short(landscape ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT);
        devMode->dmFields |= DM_ORIENTATION;
        ::ResetDCA(dc, devMode);
        printed = ::StartPage(dc) > 0;
        if (printed) {
            // Saving and restoring the DC stops one page's drawing state from carrying into the
            // next page.
            const int saved = ::SaveDC(dc);
            submitter::drawPage(dc, document, page, submitter::orientedSize(bench::benchPaper(), landscape));
            ::RestoreDC(dc, saved);
            printed = ::EndPage(dc) > 0;
        }
    }
    // Because of the &&, EndDoc is not called once a page has failed.
    printed = printed && ::EndDoc(dc) > 0;
    ::DeleteDC(dc);
    return printed;
}

} // namespace

// Exits with 2 on bad usage, 1 if any printer failed or an exception was thrown, otherwise 0.
// Every printer is tried even after an earlier one fails.
int main(int argc, char** argv) {
    if (argc < 3) {
        std::fputs("usage: render_print PAGES PRINTER...\n", stderr);
        return 2;
    }
    try {
        // atoi gives 0 for text that is not a number. An exception from building the document is
        // caught below.
        const submitter::Document document = bench::benchDocument(std::atoi(argv[1]));
        int status = 0;
        for (int i = 2; i < argc; ++i) {
            if (!print(document, argv[i])) {
                std::fprintf(stderr, "render_print: %s did not print\n", argv[i]);
                status = 1;
            }
        }
        return status;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "render_print: %s\n", error.what());
        return 1;
    }
}
