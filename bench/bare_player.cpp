// bare_player.exe: the floor of the engine on real printers. It opens the printers and plays the EMF
// pages with the engine's calls and nothing else: no settings, no job description file, no mutex, no
// deletion. Usage: bare_player FOLDER PAGES PRINTER... (pages FOLDER\page_0001.emf ...).
#include <windows.h>
#include <winspool.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/bench_job.h"

namespace {

// The engine's calls on one printer: its defaults and paper lists, then each page reset to its
// orientation, placed and played. False when the printer would not print.
bool play(const std::string& folder, int pages, const std::string& printer) {
    std::string name = printer;
    HANDLE handle = nullptr;
    if (!::OpenPrinterA(name.data(), &handle, nullptr)) {
        return false;
    }
    std::vector<BYTE> mode(size_t(::DocumentPropertiesA(nullptr, handle, name.data(), nullptr, nullptr, 0)));
    auto* devMode = reinterpret_cast<DEVMODEA*>(mode.data());
    ::DocumentPropertiesA(nullptr, handle, name.data(), devMode, nullptr, DM_OUT_BUFFER);
    DWORD needed = 0;
    ::GetPrinterA(handle, 5, nullptr, 0, &needed);
    std::vector<BYTE> info(needed);
    ::GetPrinterA(handle, 5, info.data(), needed, &needed);
    const auto* info5 = reinterpret_cast<const PRINTER_INFO_5A*>(info.data());
    const size_t papers =
        size_t(::DeviceCapabilitiesA(info5->pPrinterName, info5->pPortName, DC_PAPERNAMES, nullptr, nullptr));
    std::vector<char> names(papers * 64);
    std::vector<WORD> codes(papers);
    std::vector<POINT> sizes(papers);
    ::DeviceCapabilitiesA(info5->pPrinterName, info5->pPortName, DC_PAPERNAMES, names.data(), nullptr);
    ::DeviceCapabilitiesA(info5->pPrinterName, info5->pPortName, DC_PAPERS,
                          reinterpret_cast<LPSTR>(codes.data()), nullptr);
    ::DeviceCapabilitiesA(info5->pPrinterName, info5->pPortName, DC_PAPERSIZE,
                          reinterpret_cast<LPSTR>(sizes.data()), nullptr);
    ::ClosePrinter(handle);

    const HDC dc = ::CreateDCA(nullptr, name.c_str(), nullptr, nullptr);
    DOCINFOA docInfo{sizeof(DOCINFOA), "Quarterly report.txt", nullptr, nullptr, 0};
    if (dc == nullptr || ::StartDocA(dc, &docInfo) <= 0) {
        return false;
    }
    bool played = true;
    bool shifted = false;
    for (int page = 0; page < pages && played; ++page) {
        const HENHMETAFILE metafile = ::GetEnhMetaFileA(bench::pageFile(folder, page).c_str());
        // The engine walks the page's records before it plays them.
        std::vector<BYTE> bits(::GetEnhMetaFileBits(metafile, 0, nullptr));
        ::GetEnhMetaFileBits(metafile, UINT(bits.size()), bits.data());
        ENHMETAHEADER header{};
        ::GetEnhMetaFileHeader(metafile, sizeof(header), &header);
        devMode->dmOrientation =
            short(header.rclFrame.right > header.rclFrame.bottom ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT);
        ::ResetDCA(dc, devMode);
        const int horzRes = ::GetDeviceCaps(dc, HORZRES);
        const int vertRes = ::GetDeviceCaps(dc, VERTRES);
        const int horzSize = ::GetDeviceCaps(dc, HORZSIZE);
        const int vertSize = ::GetDeviceCaps(dc, VERTSIZE);
        const RECT bounds{0, 0, LONG(float(header.rclFrame.right) * float(horzRes) / float(horzSize * 100)),
                          LONG(float(header.rclFrame.bottom) * float(vertRes) / float(vertSize * 100))};
        // A page larger than the printable area is placed from the sheet's corner, as the engine does.
        if (horzRes < bounds.right || vertRes < bounds.bottom) {
            ::SetViewportOrgEx(dc, -::GetDeviceCaps(dc, PHYSICALOFFSETX),
                               -::GetDeviceCaps(dc, PHYSICALOFFSETY), nullptr);
            shifted = true;
        } else if (shifted) {
            ::SetViewportOrgEx(dc, 0, 0, nullptr);
            shifted = false;
        }
        played = ::StartPage(dc) > 0 && ::PlayEnhMetaFile(dc, metafile, &bounds) && ::EndPage(dc) > 0;
        ::DeleteEnhMetaFile(metafile);
    }
    played = played && ::EndDoc(dc) > 0;
    ::DeleteDC(dc);
    return played;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fputs("usage: bare_player FOLDER PAGES PRINTER...\n", stderr);
        return 2;
    }
    const int pages = std::atoi(argv[2]);
    int status = 0;
    for (int i = 3; i < argc; ++i) {
        if (!play(argv[1], pages, argv[i])) {
            std::fprintf(stderr, "bare_player: %s did not print\n", argv[i]);
            status = 1;
        }
    }
    return status;
}
