// The automation helper's target: a dialog that writes every notification it hears into its log
// control, so that a test sees that driving a control reached the dialog as a user's action would.
// "/box TEXT" shows only a message box; "/hang" never ends by itself.
#include <windows.h>

#include <string>

#include "automation_target.h"

namespace {

constexpr wchar_t kCaption[] = L"Automation Target 自動";
constexpr int kClosedExitCode = 3;

// Moves the caret to the end of the log and replaces that empty selection, so each line is
// appended without rewriting the text; the tests look for the line followed by "\r\n".
void log(HWND dialog, const std::wstring& line) {
    HWND logControl = ::GetDlgItem(dialog, IDC_TARGET_LOG);
    const int end = ::GetWindowTextLengthW(logControl);
    ::SendMessageW(logControl, EM_SETSEL, end, end);
    const std::wstring text = line + L"\r\n";
    ::SendMessageW(logControl, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(text.c_str()));
}

// Reads at most 255 characters plus the terminating zero, so a longer control text comes back cut
// short.
std::wstring text(HWND dialog, int id) {
    wchar_t buffer[256] = {};
    ::GetDlgItemTextW(dialog, id, buffer, 256);
    return buffer;
}

// Each control logs only its own kind of notification, with its identifier number in the line, so
// a test can wait for exact text.
void onCommand(HWND dialog, int id, int code) {
    switch (id) {
    case IDC_TARGET_CHECK:
        if (code == BN_CLICKED) {
            // The state is read after the click, so a test sees "BN_CLICKED 101 1" after checking
            // and "BN_CLICKED 101 0" after unchecking.
            log(dialog, L"BN_CLICKED 101 " + std::to_wstring(::IsDlgButtonChecked(dialog, id)));
        }
        break;
    case IDC_TARGET_COMBO:
        if (code == CBN_SELCHANGE) {
            log(dialog, L"CBN_SELCHANGE 102 " + text(dialog, id));
        }
        break;
    case IDC_TARGET_LIST:
        if (code == LBN_SELCHANGE) {
            wchar_t item[64] = {};
            // A list box's window text is not its selection, so the selected index is read first
            // and then that item's text.
            const LRESULT index = ::SendDlgItemMessageW(dialog, id, LB_GETCURSEL, 0, 0);
            ::SendDlgItemMessageW(dialog, id, LB_GETTEXT, index, reinterpret_cast<LPARAM>(item));
            log(dialog, L"LBN_SELCHANGE 107 " + std::wstring(item));
        }
        break;
    case IDC_TARGET_EDIT:
        if (code == EN_CHANGE) {
            log(dialog, L"EN_CHANGE 103 " + text(dialog, id));
        }
        break;
    case IDC_TARGET_ASK:
        // MessageBoxW returns only when the box is answered, and the logged number is that
        // button's identifier, e.g. IDNO (7) when the test answers no.
        log(dialog, L"ANSWER " + std::to_wstring(::MessageBoxW(dialog, L"続けますか？ Continue?", kCaption,
                                                               MB_YESNO | MB_ICONQUESTION)));
        break;
    case IDM_TARGET_COMMAND:
        log(dialog, L"COMMAND 40001");
        break;
    // Cancel ends the dialog the same way as the close box, so both give exit code 3.
    case IDCANCEL:
        ::EndDialog(dialog, kClosedExitCode);
        break;
    default:
        break;
    }
}

// TRUE marks a message as handled; FALSE leaves it to the default dialog handling.
INT_PTR CALLBACK dialogProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG:
        ::SetWindowTextW(dialog, kCaption);
        // Added unsorted; the test reads these back sorted, so the sorting comes from the combo
        // box itself.
        for (const wchar_t* item : {L"Tnd-PDF-B", L"日本語プリンタ", L"Tnd-PDF-A"}) {
            ::SendDlgItemMessageW(dialog, IDC_TARGET_COMBO, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
        }
        // The test expects exactly this order back, so this list box keeps the order in which
        // items are added.
        for (const wchar_t* item : {L"first", L"second", L"第三"}) {
            ::SendDlgItemMessageW(dialog, IDC_TARGET_LIST, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
        }
        return TRUE;
    case WM_COMMAND:
        // LOWORD carries the control or menu identifier, and HIWORD the notification code.
        onCommand(dialog, LOWORD(wParam), HIWORD(wParam));
        return TRUE;
    case WM_CLOSE:
        ::EndDialog(dialog, kClosedExitCode);
        return TRUE;
    default:
        return FALSE;
    }
}

} // namespace

int main(int argc, char** argv) {
    const std::string option = argc > 1 ? argv[1] : "";
    // "/box" without a text falls through to the dialog.
    if (option == "/box" && argc > 2) {
        ::MessageBoxA(nullptr, argv[2], "Surprise", MB_OK);
        return 0;
    }
    if (option == "/hang") {
        ::Sleep(INFINITE);
    }
    // DialogBoxParamW returns the value passed to EndDialog, so closing the dialog makes 3 the
    // process's exit code.
    return static_cast<int>(::DialogBoxParamW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDD_TARGET),
                                              nullptr, dialogProcedure, 0));
}
