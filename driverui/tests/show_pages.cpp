// tnd-show-pages OUTDIR: shows the plug-in's pages in a property sheet as the printing system would
// and saves a picture of the sheet with each page in front (OUTDIR\page-N-Title.bmp). Run on a real
// display (scripts/page-screenshots.sh uses Xvfb); the null display driver draws nothing.
#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/scoped.h"
#include "platform/text.h"
#include "tools/plugin_pages.h"

namespace {

// Lets platform::Scoped release a window DC through ReleaseDC, which needs the same window the DC
// came from, so the window travels in the traits.
struct DcTraits {
    using Value = HDC;
    HWND window = nullptr;
    static Value invalid() { return nullptr; }
    void close(Value value) const { ::ReleaseDC(window, value); }
};

// Dispatches this thread's messages until the time is up, sleeping 10 ms between passes; a
// modeless sheet has no loop of its own, so the pages paint only while this runs.
void pumpFor(DWORD milliseconds) {
    const ULONGLONG end = ::GetTickCount64() + milliseconds;
    while (::GetTickCount64() < end) {
        MSG message;
        while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&message);
            ::DispatchMessageW(&message);
        }
        ::Sleep(10);
    }
}

// The window as the display shows it, as a 24-bit BMP file.
bool saveWindow(HWND window, const std::wstring& path) {
    RECT area{};
    ::GetWindowRect(window, &area);
    const int width = area.right - area.left;
    const int height = area.bottom - area.top;
    // The window DC covers the frame and caption too, matching the size taken from GetWindowRect.
    const platform::Scoped<DcTraits> source(::GetWindowDC(window), DcTraits{window});
    const HDC memory = ::CreateCompatibleDC(source.get());
    BITMAPINFO info{};
    // A positive height gives a bottom-up DIB, the row order a BMP file stores, so the bits can be
    // written out unchanged.
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, height, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    const HBITMAP bitmap = ::CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    const HGDIOBJ previous = ::SelectObject(memory, bitmap);
    ::BitBlt(memory, 0, 0, width, height, source.get(), 0, 0, SRCCOPY);
    ::GdiFlush();
    // Each row is padded to a multiple of four bytes: a width of 101 gives 303 bytes, rounded up
    // to 304.
    const DWORD rowBytes = DWORD((width * 3 + 3) & ~3);
    BITMAPFILEHEADER file{};
    file.bfType = 0x4D42;
    // A 24-bit image has no palette, so the pixels follow the two headers directly.
    file.bfOffBits = sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER);
    file.bfSize = file.bfOffBits + rowBytes * DWORD(height);
    const platform::ScopedFile out(::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                                 FILE_ATTRIBUTE_NORMAL, nullptr));
    DWORD written = 0;
    // Stops at the first failed write; the GDI objects below are freed either way.
    const bool saved = out && ::WriteFile(out.get(), &file, sizeof(file), &written, nullptr) &&
                       ::WriteFile(out.get(), &info.bmiHeader, sizeof(info.bmiHeader), &written, nullptr) &&
                       ::WriteFile(out.get(), bits, rowBytes * DWORD(height), &written, nullptr);
    ::SelectObject(memory, previous);
    ::DeleteObject(bitmap);
    ::DeleteDC(memory);
    return saved;
}

int run(const std::wstring& folder) {
    wchar_t self[MAX_PATH] = {};
    ::GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring dll(self);
    // The DLL is looked for in this executable's own folder: the path up to its last slash, plus
    // the DLL name.
    dll = dll.substr(0, dll.find_last_of(L"\\/") + 1) + L"Ovelle.dll";
    tools::PluginPages plugin(dll);
    if (plugin.pages().empty()) {
        std::fprintf(stderr, "%s\n", plugin.error().c_str());
        return 1;
    }
    const std::vector<HPROPSHEETPAGE>& pages = plugin.pages();

    PROPSHEETHEADERW header{};
    header.dwSize = sizeof(header);
    header.dwFlags = PSH_MODELESS;
    header.pszCaption = L"Tandora Printing Preferences";
    header.nPages = UINT(pages.size());
    header.phpage = const_cast<HPROPSHEETPAGE*>(pages.data());
    plugin.handedToSheet();
    // With PSH_MODELESS, PropertySheetW returns the sheet's window at once instead of running
    // until the sheet closes.
    const HWND sheet = reinterpret_cast<HWND>(::PropertySheetW(&header));
    int failures = 0;
    for (size_t i = 0; i < pages.size(); ++i) {
        PropSheet_SetCurSel(sheet, nullptr, int(i));
        ::SetForegroundWindow(sheet);
        // Gives each newly selected page 700 ms to paint before it is captured.
        pumpFor(700);
        wchar_t title[64] = {};
        TCITEMW tab{};
        tab.mask = TCIF_TEXT;
        tab.pszText = title;
        tab.cchTextMax = 64;
        ::SendMessageW(PropSheet_GetTabControl(sheet), TCM_GETITEMW, i, reinterpret_cast<LPARAM>(&tab));
        // For a folder "out" and a second tab titled "Layout", the file is out\page-2-Layout.bmp.
        const std::wstring path = folder + L"\\page-" + std::to_wstring(i + 1) + L"-" + title + L".bmp";
        failures += saveWindow(sheet, path) ? 0 : 1;
        std::printf("%s\n", platform::narrow(path, CP_UTF8).c_str());
    }
    ::DestroyWindow(sheet);
    // Exits with 1 if any page failed to save; a wrong argument count exits with 2.
    return failures == 0 ? 0 : 1;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: tnd-show-pages OUTDIR\n");
        return 2;
    }
    return run(argv[1]);
}
