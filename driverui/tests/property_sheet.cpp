// Plays the printing system's part for the document property sheet.
#include "driverui/tests/property_sheet.h"

#include <gtest/gtest.h>

namespace driverui_tests {
namespace {

constexpr int kApplyButton = 0x3021;

} // namespace

// The sheet passes itself as hComPropSheet, so addPage gets this object back from the HANDLE each
// time the plug-in calls it.
PropertySheet::PropertySheet(IPrintOemUI2* plugin, bool refusePages) : refusePages_(refusePages) {
    PROPSHEETUI_INFO info{};
    info.cbSize = sizeof(info);
    info.Version = PROPSHEETUI_INFO_VERSION;
    info.Reason = PROPSHEETUI_REASON_INIT;
    info.hComPropSheet = this;
    info.pfnComPropSheet = addPage;
    EXPECT_EQ(plugin->DocumentPropertySheets(&info, 0), S_OK);
    // Result is read after the call, since the plug-in sets it during the call.
    result_ = info.Result;
}

// Once the sheet is shown, its window owns the pages and destroying it destroys them; pages never
// handed to a sheet must be destroyed one by one.
PropertySheet::~PropertySheet() {
    if (sheet_ != nullptr) {
        ::DestroyWindow(sheet_);
    } else {
        for (const HPROPSHEETPAGE page : pages_) {
            ::DestroyPropertySheetPage(page);
        }
    }
}

LONG_PTR CALLBACK PropertySheet::addPage(HANDLE sheet, UINT function, LPARAM lParam1, LPARAM) {
    auto* self = static_cast<PropertySheet*>(sheet);
    // Calls are counted before the checks, so refused calls count too.
    ++self->addCalls_;
    // Any function other than adding a page handle, a null handle, or a refusing sheet gets 0 with
    // ERROR_INVALID_PARAMETER.
    if (function != CPSFUNC_ADD_HPROPSHEETPAGE || lParam1 == 0 || self->refusePages_) {
        ::SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    self->pages_.push_back(reinterpret_cast<HPROPSHEETPAGE>(lParam1));
    return 1;
}

void PropertySheet::show() {
    PROPSHEETHEADERW header{};
    header.dwSize = sizeof(header);
    // The sheet is modeless, so PropertySheetW returns the window at once and the test keeps
    // running on the same thread.
    header.dwFlags = PSH_MODELESS;
    header.pszCaption = kSheetCaption;
    header.nPages = UINT(pages_.size());
    header.phpage = pages_.data();
    sheet_ = reinterpret_cast<HWND>(::PropertySheetW(&header));
    ASSERT_NE(sheet_, nullptr);
}

std::vector<std::wstring> PropertySheet::tabTitles() const {
    std::vector<std::wstring> titles;
    const HWND tabs = PropSheet_GetTabControl(sheet_);
    const int count = TabCtrl_GetItemCount(tabs);
    for (int i = 0; i < count; ++i) {
        // Titles longer than 63 characters come back cut.
        wchar_t text[64] = {};
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = text;
        item.cchTextMax = 64;
        ::SendMessageW(tabs, TCM_GETITEMW, i, reinterpret_cast<LPARAM>(&item));
        titles.emplace_back(text);
    }
    return titles;
}

HWND PropertySheet::page(const std::wstring& title) const {
    const std::vector<std::wstring> titles = tabTitles();
    for (size_t i = 0; i < titles.size(); ++i) {
        if (titles[i] == title) {
            PropSheet_SetCurSel(sheet_, nullptr, int(i));
            return PropSheet_GetCurrentPageHwnd(sheet_);
        }
    }
    // An unknown title fails the test but lets it go on, and the caller gets nullptr.
    ADD_FAILURE() << "no page titled " << std::string(title.begin(), title.end());
    return nullptr;
}

void PropertySheet::apply() const {
    ::SendMessageW(sheet_, PSM_APPLY, 0, 0);
}

bool PropertySheet::applyEnabled() const {
    return ::IsWindowEnabled(::GetDlgItem(sheet_, kApplyButton)) != FALSE;
}

void click(HWND dialog, int control) {
    ::SendMessageW(::GetDlgItem(dialog, control), BM_CLICK, 0, 0);
}

void typeText(HWND dialog, int control, const std::wstring& text) {
    ::SendMessageW(::GetDlgItem(dialog, control), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

void chooseEntry(HWND dialog, int control, int index, WORD notification) {
    const HWND list = ::GetDlgItem(dialog, control);
    ::SendMessageW(list, CB_SETCURSEL, WPARAM(index), 0);
    ::SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(control, notification), reinterpret_cast<LPARAM>(list));
}

bool checked(HWND dialog, int control) {
    return ::SendMessageW(::GetDlgItem(dialog, control), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

bool enabled(HWND dialog, int control) {
    return ::IsWindowEnabled(::GetDlgItem(dialog, control)) != FALSE;
}

std::wstring textOf(HWND dialog, int control) {
    // At most 2047 characters come back.
    wchar_t text[2048] = {};
    ::SendMessageW(::GetDlgItem(dialog, control), WM_GETTEXT, 2048, reinterpret_cast<LPARAM>(text));
    return text;
}

int selection(HWND dialog, int control) {
    // The result is CB_ERR when no entry is selected.
    return int(::SendMessageW(::GetDlgItem(dialog, control), CB_GETCURSEL, 0, 0));
}

} // namespace driverui_tests
