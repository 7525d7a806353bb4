// The "About" page: the product's band, its version and the maker's web address.
#include <windows.h>
#include <shellapi.h>

#include <string>

#include "driverui/dialog_controls.h"
#include "driverui/page_state.h"
#include "driverui/pages.h"
#include "driverui/resource.h"

namespace lumo {
namespace {

// The maker's site; it must name the real address once the product is published under its name.
constexpr const wchar_t* kMakerWebAddress = L"https://www.ombrix.example/tandora/";
constexpr int kBandTextIndent = 8;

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
    ::SetDlgItemTextW(page, IDC_ABOUT_WEB, kMakerWebAddress);
}

} // namespace

INT_PTR CALLBACK aboutPageProc(HWND page, UINT message, WPARAM wParam, LPARAM) {
    return withoutExceptions([&]() -> INT_PTR {
        if (message == WM_INITDIALOG) {
            initialise(page);
            return TRUE;
        }
        if (message == WM_COMMAND && LOWORD(wParam) == IDC_ABOUT_WEB && HIWORD(wParam) == BN_CLICKED) {
            ::ShellExecuteW(nullptr, L"open", kMakerWebAddress, nullptr, nullptr, SW_SHOWNORMAL);
        }
        return FALSE;
    });
}

} // namespace lumo
