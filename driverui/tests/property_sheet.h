// Plays the printing system's part for the document property sheet: asks the plug-in for its pages
// through DocumentPropertySheets with a pfnComPropSheet of its own, and shows them in a real modeless
// property sheet that the test drives with ordinary messages.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

#include "driverui/oem_interfaces.h"

namespace driverui_tests {

inline constexpr const wchar_t* kSheetCaption = L"Ovelle test sheet";

class PropertySheet {
public:
    // refusePages: the callback answers 0, as a sheet that cannot take a page does.
    explicit PropertySheet(IPrintOemUI2* plugin, bool refusePages = false);
    PropertySheet(const PropertySheet&) = delete;
    PropertySheet& operator=(const PropertySheet&) = delete;
    ~PropertySheet();

    [[nodiscard]] ULONG_PTR result() const { return result_; }
    [[nodiscard]] size_t pageCount() const { return pages_.size(); }
    [[nodiscard]] int addCalls() const { return addCalls_; }

    // Shows the collected pages; the titles of the sheet's tabs, in order.
    void show();
    [[nodiscard]] std::vector<std::wstring> tabTitles() const;
    // Selects the page with that tab title (creating its window) and returns the page's window.
    [[nodiscard]] HWND page(const std::wstring& title) const;
    [[nodiscard]] HWND sheet() const { return sheet_; }

    // The sheet's Apply: PSN_APPLY to every page that has a window.
    void apply() const;
    [[nodiscard]] bool applyEnabled() const;

private:
    static LONG_PTR CALLBACK addPage(HANDLE sheet, UINT function, LPARAM lParam1, LPARAM lParam2);

    bool refusePages_;
    int addCalls_ = 0;
    ULONG_PTR result_ = 0;
    std::vector<HPROPSHEETPAGE> pages_;
    HWND sheet_ = nullptr;
};

// User actions on the controls of a page or dialog, as ordinary window messages.
void click(HWND dialog, int control);
void typeText(HWND dialog, int control, const std::wstring& text);
// Chooses the list entry and sends the notification a user's choice sends.
void chooseEntry(HWND dialog, int control, int index, WORD notification);
[[nodiscard]] bool checked(HWND dialog, int control);
[[nodiscard]] bool enabled(HWND dialog, int control);
[[nodiscard]] std::wstring textOf(HWND dialog, int control);
[[nodiscard]] int selection(HWND dialog, int control);

} // namespace driverui_tests
