// The pages' Browse buttons: the system's open-file dialog and the shell's folder browser.
#include <gtest/gtest.h>

#include <vector>

#include "driverui/resource.h"
#include "driverui/tests/pages_fixture.h"

namespace driverui_tests {
namespace {

// The texts of all controls of a window, for finding what a system dialog shows.
std::vector<std::wstring> childTexts(HWND window) {
    std::vector<std::wstring> texts;
    ::EnumChildWindows(
        window,
        [](HWND child, LPARAM list) {
            reinterpret_cast<std::vector<std::wstring>*>(list)->push_back(WindowWatcher::textOf(child));
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&texts));
    return texts;
}

std::wstring systemFolder() {
    wchar_t folder[MAX_PATH] = {};
    ::GetSystemDirectoryW(folder, MAX_PATH);
    return folder;
}

TEST_F(PagesTest, BrowseChoosesTheExecutable) {
    productKey.setNumber(HKEY_CURRENT_USER, kApplicationKey, L"Enabled", 1);
    PropertySheet& sheet = openSheet();
    const HWND page = sheet.page(L"Application");
    const std::wstring notepad = systemFolder() + L"\\notepad.exe";
    watcher.expect(L"Open", [&](HWND dialog) {
        ::SetDlgItemTextW(dialog, 0x47C, notepad.c_str()); // the file name box of the explorer-style dialog
        WindowWatcher::press(dialog, IDOK);
    });
    click(page, IDC_APP_BROWSE);
    EXPECT_EQ(textOf(page, IDC_APP_EXE_EDIT), notepad);
    EXPECT_TRUE(sheet.applyEnabled());
    sheet.apply();
    EXPECT_EQ(productKey.text(HKEY_CURRENT_USER, kApplicationKey, L"Executable File"), notepad);
}

TEST_F(PagesTest, FolderBrowserOpensOnTheOutputFolderAndCancelKeepsIt) {
    const std::wstring folder = systemFolder();
    productKey.setText(HKEY_CURRENT_USER, kConverterKey, L"Output Directory", folder);
    PropertySheet& sheet = openSheet();
    const HWND page = sheet.page(L"Converter");
    std::vector<std::wstring> shown;
    watcher.expect(L"Browse for Folder", [&](HWND dialog) {
        ::Sleep(300); // the browser selects the folder after it has initialised
        shown = childTexts(dialog);
        WindowWatcher::press(dialog, IDCANCEL);
    });
    click(page, IDC_CONVERTER_BROWSE);
    EXPECT_NE(std::find(shown.begin(), shown.end(), folder), shown.end())
        << "the status text shows the selected folder";
    EXPECT_EQ(textOf(page, IDC_CONVERTER_FOLDER), folder);
    EXPECT_FALSE(sheet.applyEnabled());
}

} // namespace
} // namespace driverui_tests
