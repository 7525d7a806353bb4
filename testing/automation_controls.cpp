// Driving dialog controls with the messages a user's clicks, choices and typing send.
#include "testing/automation.h"

namespace automation {

namespace {

// SendMessageTimeout with the common limit; nothing when the program did not answer.
std::optional<LRESULT> send(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    DWORD_PTR result = 0;
    // A null window from GetDlgItem fails here the same way as a timeout or a hung target, so
    // callers need no separate check for a missing control. SMTO_ABORTIFHUNG gives up at once on a
    // window the system already counts as hung.
    if (window == nullptr || !::SendMessageTimeoutW(window, message, wParam, lParam, SMTO_ABORTIFHUNG,
                                                    static_cast<UINT>(kMessageLimit.count()), &result)) {
        return std::nullopt;
    }
    // DWORD_PTR and LRESULT have the same width, so the cast keeps negative answers such as CB_ERR
    // and LB_ERR (-1) intact for the comparisons below.
    return static_cast<LRESULT>(result);
}

// The messages of the two kinds of item lists: combo boxes and list boxes.
struct ItemMessages {
    // Each field holds the message that has the same role in the other table, so items, selection
    // and selectItem serve both kinds with one code path.
    UINT count;
    UINT textLength;
    UINT text;
    UINT selection;
    UINT select;
    // A notification code, which travels in the high word of WM_COMMAND's wParam, hence a WORD.
    WORD selectionChanged;
    // What each message above answers for a bad index or for no selection.
    LRESULT error;
};
// The initializers follow the field order of ItemMessages, so both tables must list their messages
// in that same order.
constexpr ItemMessages kCombo{CB_GETCOUNT,  CB_GETLBTEXTLEN, CB_GETLBTEXT, CB_GETCURSEL,
                              CB_SETCURSEL, CBN_SELCHANGE,   CB_ERR};
constexpr ItemMessages kList{LB_GETCOUNT,  LB_GETTEXTLEN, LB_GETTEXT, LB_GETCURSEL,
                             LB_SETCURSEL, LBN_SELCHANGE, LB_ERR};

std::optional<std::wstring> item(HWND control, const ItemMessages& messages, LRESULT index) {
    const auto length = send(control, messages.textLength, static_cast<WPARAM>(index), 0);
    if (!length || *length == messages.error) {
        return std::nullopt;
    }
    // One more than the reported length leaves room for the terminating null that the control
    // writes. For example, a length of 5 gives a 6-character buffer.
    std::wstring text(static_cast<size_t>(*length) + 1, L'\0');
    const auto copied =
        send(control, messages.text, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
    if (!copied || *copied == messages.error) {
        return std::nullopt;
    }
    // Trimmed to the count that the text message reports, which drops the terminator.
    text.resize(static_cast<size_t>(*copied));
    return text;
}

std::vector<std::wstring> items(HWND dialog, int controlId, const ItemMessages& messages) {
    HWND control = ::GetDlgItem(dialog, controlId);
    std::vector<std::wstring> result;
    const auto count = send(control, messages.count, 0, 0);
    // A failed count or an error count ends the loop before the first item and gives an empty
    // list. An item whose text cannot be read is left out rather than ending the list.
    for (LRESULT i = 0; count && *count != messages.error && i < *count; ++i) {
        if (auto text = item(control, messages, i)) {
            result.push_back(std::move(*text));
        }
    }
    return result;
}

std::optional<std::wstring> selection(HWND dialog, int controlId, const ItemMessages& messages) {
    HWND control = ::GetDlgItem(dialog, controlId);
    // No selection answers the error value, so nullopt stands both for no selection and for no
    // answer.
    const auto selected = send(control, messages.selection, 0, 0);
    if (!selected || *selected == messages.error) {
        return std::nullopt;
    }
    return item(control, messages, *selected);
}

bool selectItem(HWND dialog, int controlId, const std::wstring& text, const ItemMessages& messages) {
    // The index is found here rather than with a find-string message, whose string would have to cross
    // into the other process; matching is exact and case-sensitive, unlike those messages.
    HWND control = ::GetDlgItem(dialog, controlId);
    // The whole list is read first, and the first item whose text equals the given text exactly is
    // chosen.
    const auto all = items(dialog, controlId, messages);
    for (size_t i = 0; i < all.size(); ++i) {
        if (all[i] != text) {
            continue;
        }
        const auto selected = send(control, messages.select, i, 0);
        // Only an answer equal to the index asked for counts as success.
        if (!selected || *selected != static_cast<LRESULT>(i)) {
            return false;
        }
        // Selecting by message alone notifies nobody; a user's choice tells the owner.
        return send(::GetParent(control), WM_COMMAND, MAKEWPARAM(controlId, messages.selectionChanged),
                    reinterpret_cast<LPARAM>(control))
            .has_value();
    }
    // No item matched, so nothing is selected and no notification is sent.
    return false;
}

} // namespace

// BM_CLICK is sent, so this waits for the button's handler. A handler that opens a modal window
// does not return within the message limit, and the result is then false.
bool clickButton(HWND dialog, int controlId) {
    return send(::GetDlgItem(dialog, controlId), BM_CLICK, 0, 0).has_value();
}

// Returns as soon as the click is queued, so it suits buttons that open modal windows. True only
// means the message was posted.
bool postClick(HWND dialog, int controlId) {
    HWND button = ::GetDlgItem(dialog, controlId);
    return button != nullptr && ::PostMessageW(button, BM_CLICK, 0, 0);
}

std::optional<int> checkState(HWND dialog, int controlId) {
    // The raw BM_GETCHECK answer (BST_UNCHECKED, BST_CHECKED or BST_INDETERMINATE). It is nullopt
    // only for a missing control or no answer.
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
    // Already in the wanted state, so there is no click and the owner hears nothing. An
    // indeterminate state counts as unchecked here, so asking for unchecked on it returns true at
    // once.
    if ((*state == BST_CHECKED) == checked) {
        return true;
    }
    // A click runs the button's own logic and notifies the owner as a user's click would. The
    // state is read again because a tri-state button or the owner may settle elsewhere.
    return clickButton(dialog, controlId) &&
           checkState(dialog, controlId) == (checked ? BST_CHECKED : BST_UNCHECKED);
}

std::vector<std::wstring> comboItems(HWND dialog, int controlId) {
    return items(dialog, controlId, kCombo);
}

std::optional<std::wstring> comboSelection(HWND dialog, int controlId) {
    return selection(dialog, controlId, kCombo);
}

bool selectComboItem(HWND dialog, int controlId, const std::wstring& text) {
    return selectItem(dialog, controlId, text, kCombo);
}

std::vector<std::wstring> listItems(HWND dialog, int controlId) {
    return items(dialog, controlId, kList);
}

std::optional<std::wstring> listSelection(HWND dialog, int controlId) {
    return selection(dialog, controlId, kList);
}

bool selectListItem(HWND dialog, int controlId, const std::wstring& text) {
    return selectItem(dialog, controlId, text, kList);
}

std::wstring controlText(HWND dialog, int controlId) {
    HWND control = ::GetDlgItem(dialog, controlId);
    // Empty both for a missing control and for one without text.
    return control != nullptr ? windowText(control) : std::wstring();
}

bool setEditText(HWND dialog, int controlId, const std::wstring& text) {
    const auto result =
        send(::GetDlgItem(dialog, controlId), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
    // WM_SETTEXT answers TRUE when an edit control takes the text. The system carries the string
    // across processes for this standard message.
    return result && *result == TRUE;
}

bool isEnabled(HWND dialog, int controlId) {
    HWND control = ::GetDlgItem(dialog, controlId);
    return control != nullptr && ::IsWindowEnabled(control);
}

// A zero high word and a zero lParam are how a menu command arrives, as opposed to a control
// notification.
bool postCommand(HWND window, int commandId) {
    return ::PostMessageW(window, WM_COMMAND, MAKEWPARAM(commandId, 0), 0);
}

bool postClose(HWND window) {
    // True only means WM_CLOSE was queued, and the window's owner decides whether it closes.
    return ::PostMessageW(window, WM_CLOSE, 0, 0);
}

} // namespace automation
