// The pages' error box: a message, the error code and the system's text for it.
#include "driverui/error_box.h"

#include <array>

#include "driverui/page_state.h"

namespace lumo {
namespace {

constexpr DWORD kSystemTextCharacters = 512;

} // namespace

DWORD showErrorBox(const std::wstring& message, DWORD code, HWND owner) {
    if (code == 0) {
        code = ::GetLastError();
    }
    if (code == 0) {
        return 0;
    }
    std::array<wchar_t, kSystemTextCharacters> systemText{};
    ::FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0,
                     systemText.data(), kSystemTextCharacters, nullptr);
    systemText.back() = L'\0';
    const std::wstring text =
        message + L"\nError # " + std::to_wstring(int(code)) + L": " + systemText.data();
    ::MessageBoxW(owner, text.c_str(), pageState().sheetCaption.c_str(), MB_OK);
    return code;
}

} // namespace lumo
