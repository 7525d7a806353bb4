// Driving dialog controls with the messages a user's clicks, choices and typing send.
#include "testing/automation.h"

namespace automation {

namespace {

// SendMessageTimeout with the common limit; nothing when the program did not answer.
std::optional<LRESULT> send(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    DWORD_PTR result = 0;
    if (window == nullptr || !::SendMessageTimeoutW(window, message, wParam, lParam, SMTO_ABORTIFHUNG,
                                                    static_cast<UINT>(kMessageLimit.count()), &result)) {
        return std::nullopt;
    }
    return static_cast<LRESULT>(result);
}

std::optional<std::wstring> comboItem(HWND combo, int index) {
    const auto length = send(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
    if (!length || *length == CB_ERR) {
        return std::nullopt;
    }
    std::wstring text(static_cast<size_t>(*length) + 1, L'\0');
    const auto copied =
        send(combo, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
    if (!copied || *copied == CB_ERR) {
        return std::nullopt;
    }
    text.resize(static_cast<size_t>(*copied));
    return text;
}

} // namespace

bool clickButton(HWND dialog, int controlId) {
    return send(::GetDlgItem(dialog, controlId), BM_CLICK, 0, 0).has_value();
}

bool postClick(HWND dialog, int controlId) {
    HWND button = ::GetDlgItem(dialog, controlId);
    return button != nullptr && ::PostMessageW(button, BM_CLICK, 0, 0);
}

std::optional<int> checkState(HWND dialog, int controlId) {
    const auto state = send(::GetDlgItem(dialog, controlId), BM_GETCHECK, 0, 0);
    if (!state) {
        return std::nullopt;
    }
    return static_cast<int>(*state);
}

bool setChecked(HWND dialog, int controlId, bool checked) {
    const auto state = checkState(dialog, controlId);
    if (!state) {
        return false;
    }
    if ((*state == BST_CHECKED) == checked) {
        return true;
    }
    return clickButton(dialog, controlId) &&
           checkState(dialog, controlId) == (checked ? BST_CHECKED : BST_UNCHECKED);
}

std::vector<std::wstring> comboItems(HWND dialog, int controlId) {
    HWND combo = ::GetDlgItem(dialog, controlId);
    std::vector<std::wstring> items;
    const auto count = send(combo, CB_GETCOUNT, 0, 0);
    for (int i = 0; count && i < *count; ++i) {
        if (auto item = comboItem(combo, i)) {
            items.push_back(std::move(*item));
        }
    }
    return items;
}

std::optional<std::wstring> comboSelection(HWND dialog, int controlId) {
    HWND combo = ::GetDlgItem(dialog, controlId);
    const auto selected = send(combo, CB_GETCURSEL, 0, 0);
    if (!selected || *selected == CB_ERR) {
        return std::nullopt;
    }
    return comboItem(combo, static_cast<int>(*selected));
}

bool selectComboItem(HWND dialog, int controlId, const std::wstring& text) {
    // The index is found here rather than with CB_FINDSTRINGEXACT, whose string would have to cross
    // into the other process; matching is exact and case-sensitive, unlike that message.
    HWND combo = ::GetDlgItem(dialog, controlId);
    const auto items = comboItems(dialog, controlId);
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i] != text) {
            continue;
        }
        const auto selected = send(combo, CB_SETCURSEL, i, 0);
        if (!selected || *selected != static_cast<LRESULT>(i)) {
            return false;
        }
        // CB_SETCURSEL alone notifies nobody; a user's choice sends CBN_SELCHANGE to the owner.
        return send(::GetParent(combo), WM_COMMAND, MAKEWPARAM(controlId, CBN_SELCHANGE),
                    reinterpret_cast<LPARAM>(combo))
            .has_value();
    }
    return false;
}

std::wstring controlText(HWND dialog, int controlId) {
    HWND control = ::GetDlgItem(dialog, controlId);
    return control != nullptr ? windowText(control) : std::wstring();
}

bool setEditText(HWND dialog, int controlId, const std::wstring& text) {
    const auto result =
        send(::GetDlgItem(dialog, controlId), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
    return result && *result == TRUE;
}

bool isEnabled(HWND dialog, int controlId) {
    HWND control = ::GetDlgItem(dialog, controlId);
    return control != nullptr && ::IsWindowEnabled(control);
}

bool postCommand(HWND window, int commandId) {
    return ::PostMessageW(window, WM_COMMAND, MAKEWPARAM(commandId, 0), 0);
}

bool postClose(HWND window) {
    return ::PostMessageW(window, WM_CLOSE, 0, 0);
}

} // namespace automation
