// Test tool for the screenshot script: waits (at most 30 s) until the settings window of the language
// given as argument ("ja" or "en") is visible and painted, then prints its rectangle as WxH+X+Y.
#include <windows.h>
#include <shellapi.h>

#include <cstdio>
#include <cwchar>

int main() {
    int count = 0;
    LPWSTR* arguments = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    const bool japanese = arguments != nullptr && count > 1 && std::wcscmp(arguments[1], L"ja") == 0;
    const wchar_t* title = japanese
                               ? L"\u30BF\u30F3\u30C9\u30E9\uFF13(\u8A2D\u5B9A\u30A6\u30A4\u30F3\u30C9\u30A6)"
                               : L"Tandora 3(Setting Window)";
    for (int attempt = 0; attempt < 300; ++attempt) {
        HWND window = ::FindWindowW(nullptr, title);
        if (window != nullptr && ::IsWindowVisible(window)) {
            ::Sleep(1500);
            RECT rect{};
            ::GetWindowRect(window, &rect);
            std::printf("%ldx%ld+%ld+%ld\n", rect.right - rect.left, rect.bottom - rect.top, rect.left,
                        rect.top);
            return 0;
        }
        ::Sleep(100);
    }
    return 1;
}
