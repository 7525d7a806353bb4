// Thin holders of a dialog's child controls, bound by the data exchange, with the calls the dialogs use.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

namespace framework {

// Texts: "Ansi" ones are the bytes of the ANSI code page that the settings files hold (printer names,
// memos, folders); "Utf8" ones are texts of the sources, shown in any session's code page.
class Control {
public:
    Control() = default;
    explicit Control(HWND window) : window_(window) {}

    void attach(HWND window) { window_ = window; }
    [[nodiscard]] HWND GetSafeHwnd() const { return window_; }

    void EnableWindow(bool enable) const { ::EnableWindow(window_, enable ? TRUE : FALSE); }
    [[nodiscard]] bool IsWindowEnabled() const { return ::IsWindowEnabled(window_) != FALSE; }
    void ShowWindow(bool show) const { ::ShowWindow(window_, show ? SW_SHOW : SW_HIDE); }
    [[nodiscard]] bool IsWindowVisible() const {
        return (::GetWindowLongW(window_, GWL_STYLE) & WS_VISIBLE) != 0;
    }

    void setTextAnsi(std::string_view text) const;
    [[nodiscard]] std::string textAnsi() const;
    void setTextUtf8(std::string_view text) const;
    [[nodiscard]] std::string textUtf8() const;

protected:
    [[nodiscard]] LRESULT send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const {
        return ::SendMessageA(window_, message, wParam, lParam);
    }

private:
    HWND window_ = nullptr;
};

class Button : public Control {
public:
    using Control::Control;
    [[nodiscard]] int GetCheck() const { return static_cast<int>(send(BM_GETCHECK)); }
    void SetCheck(int check) const { (void)send(BM_SETCHECK, static_cast<WPARAM>(check)); }
    [[nodiscard]] bool isChecked() const { return GetCheck() == BST_CHECKED; }
};

class Edit : public Control {
public:
    using Control::Control;
};

class StaticText : public Control {
public:
    using Control::Control;
};

// A list of texts (combo box or list box): the same calls with each control's own messages.
template <UINT Add, UINT Delete, UINT Reset, UINT Count, UINT GetSelection, UINT SetSelection, UINT FindExact,
          UINT TextLength, UINT GetText, int Error>
class TextList : public Control {
public:
    using Control::Control;
    static constexpr int kError = Error;

    void ResetContent() const { (void)send(Reset); }
    // The index of the new entry, or a negative error.
    [[nodiscard]] int AddString(const std::string& text) const {
        return static_cast<int>(send(Add, 0, reinterpret_cast<LPARAM>(text.c_str())));
    }
    [[nodiscard]] int DeleteString(int index) const { return static_cast<int>(send(Delete, WPARAM(index))); }
    [[nodiscard]] int GetCount() const { return static_cast<int>(send(Count)); }
    [[nodiscard]] int GetCurSel() const { return static_cast<int>(send(GetSelection)); }
    int SetCurSel(int index) const { return static_cast<int>(send(SetSelection, WPARAM(index))); }
    // Whole-text search, letter case not counting; -1 searches from the start. Wine's lists find no
    // entry for an empty text, so the empty entry is looked for by hand.
    [[nodiscard]] int FindStringExact(int start, const std::string& text) const {
        if (text.empty()) {
            return findEmpty();
        }
        return static_cast<int>(send(FindExact, WPARAM(start), reinterpret_cast<LPARAM>(text.c_str())));
    }
    [[nodiscard]] std::string textAt(int index) const {
        const LRESULT length = send(TextLength, WPARAM(index));
        if (length < 0) {
            return {};
        }
        std::string text(static_cast<size_t>(length) + 1, '\0');
        const LRESULT copied = send(GetText, WPARAM(index), reinterpret_cast<LPARAM>(text.data()));
        text.resize(copied > 0 ? static_cast<size_t>(copied) : 0);
        return text;
    }
    // The selected entry's text, nothing when no entry is selected.
    [[nodiscard]] std::optional<std::string> selectedText() const {
        const int index = GetCurSel();
        if (index < 0) {
            return std::nullopt;
        }
        return textAt(index);
    }

protected:
    [[nodiscard]] int findEmpty() const {
        for (int index = 0; index < GetCount(); ++index) {
            if (send(TextLength, WPARAM(index)) == 0) {
                return index;
            }
        }
        return Error;
    }
};

class ComboBox : public TextList<CB_ADDSTRING, CB_DELETESTRING, CB_RESETCONTENT, CB_GETCOUNT, CB_GETCURSEL,
                                 CB_SETCURSEL, CB_FINDSTRINGEXACT, CB_GETLBTEXTLEN, CB_GETLBTEXT, CB_ERR> {
public:
    using TextList::TextList;
    // Selects the first entry that begins with the text, letter case not counting; the index or CB_ERR
    // (the selection is then unchanged). An empty text selects the empty entry.
    int SelectString(int start, const std::string& text) const {
        if (text.empty()) {
            const int index = findEmpty();
            return index >= 0 ? SetCurSel(index) : index;
        }
        return static_cast<int>(send(CB_SELECTSTRING, WPARAM(start), reinterpret_cast<LPARAM>(text.c_str())));
    }
};

class ListBox : public TextList<LB_ADDSTRING, LB_DELETESTRING, LB_RESETCONTENT, LB_GETCOUNT, LB_GETCURSEL,
                                LB_SETCURSEL, LB_FINDSTRINGEXACT, LB_GETTEXTLEN, LB_GETTEXT, LB_ERR> {
public:
    using TextList::TextList;
};

} // namespace framework
