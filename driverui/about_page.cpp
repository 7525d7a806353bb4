// The "About" page: the product's band, its version and a link to the installed English help.
#include <windows.h>
#include <shellapi.h>

#include <string>

#include "driverui/dialog_controls.h"
#include "driverui/driver_settings.h"
#include "driverui/page_state.h"
#include "driverui/pages.h"
#include "driverui/product_key.h"
#include "driverui/resource.h"

namespace lumo {
namespace {

constexpr const wchar_t* kEnglishHelpFile = L"HelpEn.pdf";
constexpr int kBandTextIndent = 8;

// The link opens the English help that the installation put beside the programs: the product has
// no web address that is sure to exist for its users. Empty when there is no such file.
std::wstring installedEnglishHelp() {
    std::wstring folder = readInstallationDirectory(kProductKeyPath);
    if (folder.empty()) {
        return {};
    }
    if (folder.back() != L'\\') {
        folder += L'\\';
    }
    const std::wstring help = folder + kEnglishHelpFile;
    const DWORD attributes = ::GetFileAttributesW(help.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return {};
    }
    return help;
}

// Paints the band gray with its text in white, then lets the default procedure do the rest.
void paintBand(HWND band) {
    std::wstring text(size_t(::GetWindowTextLengthW(band)) + 1, L'\0');
    text.resize(size_t(::GetWindowTextW(band, text.data(), int(text.size()))));
    PAINTSTRUCT paint{};
    const HDC dc = ::BeginPaint(band, &paint);
    RECT area{};
    ::GetClientRect(band, &area);
    ::FillRect(dc, &area, static_cast<HBRUSH>(::GetStockObject(GRAY_BRUSH)));
    ::SetTextColor(dc, RGB(255, 255, 255));
    ::SetBkMode(dc, TRANSPARENT);
    const HGDIOBJ previousFont = ::SelectObject(dc, ::GetStockObject(DEFAULT_GUI_FONT));
    area.left += kBandTextIndent;
    ::DrawTextW(dc, text.c_str(), int(text.size()), &area, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    ::SelectObject(dc, previousFont);
    ::EndPaint(band, &paint);
}

LRESULT CALLBACK bandPainter(HWND band, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PAINT) {
        (void)withoutExceptions([&]() -> INT_PTR {
            paintBand(band);
            return TRUE;
        });
    }
    return ::DefWindowProcW(band, message, wParam, lParam);
}

// A static control shows "&x" as an underlined x; doubling shows the text as written.
std::wstring withAmpersandsDoubled(const std::wstring& text) {
    std::wstring doubled;
    for (const wchar_t c : text) {
        doubled += c;
        if (c == L'&') {
            doubled += L'&';
        }
    }
    return doubled;
}

void initialise(HWND page) {
    const HWND band = ::GetDlgItem(page, IDC_ABOUT_BAND);
    ::SetWindowLongPtrW(band, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(bandPainter));
    ::SetWindowTextW(band, L"Tandora");
    const std::wstring version = L"Version " + pageState().versionText + L"\n\nOmbrix Co.";
    ::SetDlgItemTextW(page, IDC_ABOUT_VERSION, withAmpersandsDoubled(version).c_str());
    // Without a help file the link has nothing to open and is not shown.
    const std::wstring help = installedEnglishHelp();
    ::SetDlgItemTextW(page, IDC_ABOUT_WEB, help.c_str());
    ::ShowWindow(::GetDlgItem(page, IDC_ABOUT_WEB), help.empty() ? SW_HIDE : SW_SHOW);
}

} // namespace

INT_PTR CALLBACK aboutPageProc(HWND page, UINT message, WPARAM wParam, LPARAM) {
    return withoutExceptions([&]() -> INT_PTR {
        if (message == WM_INITDIALOG) {
            initialise(page);
            return TRUE;
        }
        if (message == WM_COMMAND && LOWORD(wParam) == IDC_ABOUT_WEB && HIWORD(wParam) == BN_CLICKED) {
            const std::wstring help = installedEnglishHelp();
            if (!help.empty()) {
                ::ShellExecuteW(nullptr, L"open", help.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
            }
        }
        return FALSE;
    });
}

} // namespace lumo
