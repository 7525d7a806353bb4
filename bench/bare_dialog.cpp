// bare_dialog.exe: the floor of the settings window's start-up. It shows the window's own main dialog
// template (the English layout, as the settings window does in an English session) through the dialog
// manager and does nothing else until it is closed. Usage: bare_dialog.exe [DLL...]: it first loads the
// DLLs named, such as the system DLLs that the settings window imports and this program does not, so
// that what Wine spends starting those (winspool.drv reads every CUPS queue) falls on both sides.
#include <windows.h>

#include "window/resource.h"

namespace {

INT_PTR CALLBACK procedure(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG:
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDCANCEL) {
            ::EndDialog(dialog, IDCANCEL);
            return TRUE;
        }
        return FALSE;
    case WM_CLOSE:
        ::EndDialog(dialog, IDCANCEL);
        return TRUE;
    default:
        return FALSE;
    }
}

} // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (::LoadLibraryA(argv[i]) == nullptr) {
            return 3;
        }
    }
    const HINSTANCE module = ::GetModuleHandleW(nullptr);
    const HRSRC resource = ::FindResourceExW(module, reinterpret_cast<LPCWSTR>(RT_DIALOG),
                                             MAKEINTRESOURCEW(IDD_TNDMAIN_UI_DIALOG),
                                             MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US));
    const HGLOBAL loaded = resource != nullptr ? ::LoadResource(module, resource) : nullptr;
    if (loaded == nullptr) {
        return 2;
    }
    const auto* dialogTemplate = static_cast<const DLGTEMPLATE*>(::LockResource(loaded));
    return ::DialogBoxIndirectParamW(module, dialogTemplate, nullptr, &procedure, 0) == -1 ? 1 : 0;
}
