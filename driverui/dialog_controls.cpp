// Small helpers that move values between dialog controls and settings records.
#include "driverui/dialog_controls.h"

#include <algorithm>
#include <cwchar>
#include <string>

namespace lumo {

// An indeterminate three-state box counts as unchecked and gives 0.
bool isChecked(HWND dialog, int control) {
    return ::IsDlgButtonChecked(dialog, control) == BST_CHECKED;
}

// Any nonzero value checks the box, so 2 shows as checked too.
void setChecked(HWND dialog, int control, DWORD checked) {
    ::CheckDlgButton(dialog, control, checked != 0 ? BST_CHECKED : BST_UNCHECKED);
}

void enableControls(HWND dialog, std::initializer_list<int> controls, bool enabled) {
    for (const int control : controls) {
        ::EnableWindow(::GetDlgItem(dialog, control), enabled ? TRUE : FALSE);
    }
}

void setText(HWND dialog, int control, const wchar_t* text) {
    ::SetDlgItemTextW(dialog, control, text);
}

void limitText(HWND dialog, int control, size_t characters) {
    ::SendDlgItemMessageW(dialog, control, EM_LIMITTEXT, characters, 0);
}

namespace {

// Sized one past the reported length for the terminator, then cut to the characters actually
// copied; a missing control gives the empty text.
std::wstring textOf(HWND dialog, int control) {
    const HWND window = ::GetDlgItem(dialog, control);
    std::wstring text(size_t(::GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(size_t(::GetWindowTextW(window, text.data(), int(text.size()))));
    return text;
}

} // namespace

void readText(HWND dialog, int control, std::span<wchar_t> field, size_t maxCharacters) {
    const std::wstring text = textOf(dialog, control);
    // The field must hold at least one character for the zero. Example: the converter folder
    // passes a 1024-character field and a limit of 1023, so at most 1023 characters are kept.
    const size_t length = std::min({text.size(), maxCharacters, field.size() - 1});
    std::copy_n(text.data(), length, field.data());
    field[length] = L'\0';
}

void setSignedNumber(HWND dialog, int control, DWORD number) {
    // Cast to int so that 0xFFFFFFFF shows as -1, which readNumber turns back into 0xFFFFFFFF.
    setText(dialog, control, std::to_wstring(int(number)).c_str());
}

void setUnsignedNumber(HWND dialog, int control, DWORD number) {
    setText(dialog, control, std::to_wstring(number).c_str());
}

DWORD readNumber(HWND dialog, int control) {
    const std::wstring text = textOf(dialog, control);
    // wcstoll skips leading blanks and stops at the first non-digit, so "12 px" gives 12 and text
    // without digits gives 0.
    return DWORD(std::wcstoll(text.c_str(), nullptr, 10));
}

// Resets the list first, so refilling does not duplicate entries. Each number travels as item data
// rather than as a list position, so a sorted list still maps correctly.
void fillChoices(HWND dialog, int control, std::span<const Choice> choices, DWORD selected) {
    ::SendDlgItemMessageW(dialog, control, CB_RESETCONTENT, 0, 0);
    LRESULT selection = CB_ERR;
    for (const Choice& choice : choices) {
        const LRESULT index =
            ::SendDlgItemMessageW(dialog, control, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(choice.label));
        ::SendDlgItemMessageW(dialog, control, CB_SETITEMDATA, WPARAM(index), LPARAM(choice.number));
        // If two entries share the number, the last one added is selected.
        if (choice.number == selected) {
            selection = index;
        }
    }
    ::SendDlgItemMessageW(dialog, control, CB_SETCURSEL, WPARAM(selection), 0);
}

bool selectedChoice(HWND dialog, int control, DWORD& number) {
    const LRESULT index = ::SendDlgItemMessageW(dialog, control, CB_GETCURSEL, 0, 0);
    if (index == CB_ERR) {
        return false;
    }
    number = DWORD(::SendDlgItemMessageW(dialog, control, CB_GETITEMDATA, WPARAM(index), 0));
    return true;
}

// Values are taken only on OK and before the dialog ends; FALSE leaves other command ids to the
// caller.
INT_PTR endOnButton(HWND dialog, WPARAM wParam, void (*takeValues)(HWND)) {
    switch (LOWORD(wParam)) {
    case IDOK:
        takeValues(dialog);
        ::EndDialog(dialog, IDOK);
        return TRUE;
    case IDCANCEL:
        ::EndDialog(dialog, IDCANCEL);
        return TRUE;
    default:
        return FALSE;
    }
}

} // namespace lumo
