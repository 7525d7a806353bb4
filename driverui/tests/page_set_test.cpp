// Which pages the plug-in adds to the document property sheet, and how Apply saves them.
#include <gtest/gtest.h>

#include "driverui/error_box.h"
#include "driverui/page_state.h"
#include "driverui/resource.h"
#include "driverui/tests/log_folder.h"
#include "driverui/tests/pages_fixture.h"

namespace driverui_tests {
namespace {

// The tab titles in the order the sheet shows them; tests erase entries from a copy to build the
// expected lists.
const std::vector<std::wstring> kAllPages = {L"Application", L"EMF", L"PDF", L"Converter", L"About"};

TEST_F(PagesTest, AllFivePagesInOrder) {
    PropertySheet& sheet = openSheet();
    // result() is what the plug-in reported for the sheet, 1 on success.
    EXPECT_EQ(sheet.result(), 1u);
    EXPECT_EQ(sheet.tabTitles(), kAllPages);
}

TEST_F(PagesTest, EachHideValueRemovesItsPage) {
    for (const std::wstring& hidden : kAllPages) {
        // A "<title>: Hide page" number of 1 under the product key in HKEY_LOCAL_MACHINE removes
        // just that tab; it is reset to 0 so the next round starts with every page.
        productKey.setNumber(HKEY_LOCAL_MACHINE, L"", hidden + L": Hide page", 1);
        PropertySheet& sheet = openSheet();
        std::vector<std::wstring> expected = kAllPages;
        std::erase(expected, hidden);
        EXPECT_EQ(sheet.tabTitles(), expected) << narrow(hidden);
        productKey.setNumber(HKEY_LOCAL_MACHINE, L"", hidden + L": Hide page", 0);
    }
    // A hide value in the current user's key counts for nothing.
    productKey.setNumber(HKEY_CURRENT_USER, L"", L"PDF: Hide page", 1);
    // Only the HKEY_CURRENT_USER value is set now, since the loop left every machine value at 0.
    EXPECT_EQ(openSheet().tabTitles(), kAllPages);
}

TEST_F(PagesTest, AllHiddenAddsNothingAndStillSucceeds) {
    for (const std::wstring& page : kAllPages) {
        productKey.setNumber(HKEY_LOCAL_MACHINE, L"", page + L": Hide page", 1);
    }
    PropertySheet& sheet = openSheet(true);
    EXPECT_EQ(sheet.result(), 1u);
    // With every page hidden the plug-in never calls the add function, yet still reports success.
    EXPECT_EQ(sheet.addCalls(), 0);
}

TEST_F(PagesTest, RefusedPagesAreLoggedAndSkipped) {
    const LogFolder folder(LogFolder::State::Present);
    PropertySheet& sheet = openSheet(true);
    EXPECT_EQ(sheet.result(), 1u);
    // Each add call is refused here, and each refusal writes one record to the log in the present
    // folder.
    EXPECT_EQ(sheet.addCalls(), 5) << "every page is offered although the ones before were refused";
    const std::string log = folder.logText();
    const std::string record = "\r\nERROR: file: AddPropPages; line: 211; ";
    size_t records = 0;
    // Searching again from at + 1 finds each occurrence of the record's prefix once, five in all.
    for (size_t at = log.find(record); at != std::string::npos; at = log.find(record, at + 1)) {
        ++records;
    }
    EXPECT_EQ(records, 5u) << log;
    EXPECT_NE(log.find("message: addPropPages(): failed to CPSFUNC_ADD_PROPSHEETPAGES\r\nerrcode: 87\r\n"),
              std::string::npos)
        << log;
}

TEST_F(PagesTest, ApplyWithoutEditSavesNothing) {
    PropertySheet& sheet = openSheet();
    for (const std::wstring& title : kAllPages) {
        // Every page is created first, so any page that would save on Apply has its window.
        ASSERT_NE(sheet.page(title), nullptr);
    }
    EXPECT_FALSE(sheet.applyEnabled());
    sheet.apply();
    // With no edit, Apply is not even enabled and the product's key under HKEY_CURRENT_USER is
    // never created.
    EXPECT_FALSE(productKey.keyExists(HKEY_CURRENT_USER, L""));
}

TEST_F(PagesTest, EditThenApplySavesTheGroupToTheCurrentUserOnly) {
    productKey.setNumber(HKEY_LOCAL_MACHINE, kConverterKey, L"Threads", 4);
    productKey.setText(HKEY_LOCAL_MACHINE, kConverterKey, L"Output Directory", L"C:\\spool");
    PropertySheet& sheet = openSheet();
    const HWND page = sheet.page(L"Converter");
    // One click on the Converter page makes Apply save that whole group, the untouched Threads and
    // Output Directory read from HKEY_LOCAL_MACHINE included, to HKEY_CURRENT_USER.
    click(page, IDC_CONVERTER_BORDERS);
    EXPECT_TRUE(sheet.applyEnabled());
    sheet.apply();
    EXPECT_EQ(productKey.number(HKEY_CURRENT_USER, kConverterKey, L"Draw Borders"), 1u);
    EXPECT_EQ(productKey.number(HKEY_CURRENT_USER, kConverterKey, L"Threads"), 4u);
    EXPECT_EQ(productKey.text(HKEY_CURRENT_USER, kConverterKey, L"Output Directory"), L"C:\\spool");
    // number yields an empty optional here: the machine key got no Draw Borders value.
    EXPECT_FALSE(productKey.number(HKEY_LOCAL_MACHINE, kConverterKey, L"Draw Borders"));
    EXPECT_FALSE(productKey.keyExists(HKEY_CURRENT_USER, kPdfKey)) << "only the edited page saves";
    EXPECT_FALSE(sheet.applyEnabled()) << "the page counts as unchanged after Apply";
}

// Typing is the only edit: it alone enables Apply, and Apply saves the typed text.
TEST_F(PagesTest, TypingIntoAnEditAloneEnablesApplyAndSavesTheText) {
    // Every edit enabled: the application and the EMF line normalisation switched on.
    productKey.setNumber(HKEY_LOCAL_MACHINE, kApplicationKey, L"Enabled", 1);
    productKey.setNumber(HKEY_LOCAL_MACHINE, kEmfKey, L"Enabled", 1);
    productKey.setNumber(HKEY_LOCAL_MACHINE, kEmfKey, L"Normalize lines", 1);
    struct Case {
        const wchar_t* page;
        int edit;
        const wchar_t* typed;
        const std::wstring& group;
        const wchar_t* value;
        bool number;
    };
    const Case cases[] = {
        {L"Application", IDC_APP_EXE_EDIT, L"C:\\Tools\\print.exe", kApplicationKey, L"Executable File",
         false},
        {L"Converter", IDC_CONVERTER_FOLDER, L"D:\\spool", kConverterKey, L"Output Directory", false},
        {L"Converter", IDC_CONVERTER_THREADS, L"12", kConverterKey, L"Threads", true},
        {L"EMF", IDC_EMF_THIN, L"7", kEmfKey, L"Thin line width", true},
        {L"EMF", IDC_EMF_THICK, L"250", kEmfKey, L"Thick line width", true},
    };
    // For each edit a fresh sheet is opened, text typed and applied, and the saved value read
    // back; numbers are turned to decimal text so both kinds compare with the typed string.
    for (const Case& c : cases) {
        SCOPED_TRACE(narrow(c.value));
        PropertySheet& sheet = openSheet();
        const HWND page = sheet.page(c.page);
        ASSERT_TRUE(enabled(page, c.edit));
        ASSERT_FALSE(sheet.applyEnabled());
        typeText(page, c.edit, c.typed);
        EXPECT_TRUE(sheet.applyEnabled());
        sheet.apply();
        const std::wstring saved =
            c.number
                ? std::to_wstring(productKey.number(HKEY_CURRENT_USER, c.group, c.value).value_or(0xFFFFFFFF))
                : productKey.text(HKEY_CURRENT_USER, c.group, c.value).value_or(L"<missing>");
        EXPECT_EQ(saved, c.typed);
        EXPECT_FALSE(sheet.applyEnabled());
    }
}

TEST_F(PagesTest, EditOfASheetClosedWithoutApplyIsNotSavedByTheNext) {
    // An edit in a sheet closed without Apply must not carry over: the next sheet's Apply writes
    // no EMF group.
    click(openSheet().page(L"EMF"), IDC_EMF_ENABLE);
    closeSheet();
    PropertySheet& sheet = openSheet();
    ASSERT_NE(sheet.page(L"EMF"), nullptr);
    sheet.apply();
    EXPECT_FALSE(productKey.keyExists(HKEY_CURRENT_USER, kEmfKey));
}

TEST_F(PagesTest, FailedSaveShowsTheErrorBoxAndStillApplies) {
    // A non-volatile group key cannot be made below a volatile product key.
    productKey.createKey(HKEY_CURRENT_USER, L"", REG_OPTION_VOLATILE);
    PropertySheet& sheet = openSheet();
    click(sheet.page(L"EMF"), IDC_EMF_ENABLE);
    std::wstring text;
    // The error box carries the sheet's caption; its text is read and the box closed with OK so
    // Apply can finish.
    watcher.expect(L"Tandora properties", [&](HWND box) {
        text = WindowWatcher::textOf(::GetDlgItem(box, 0xFFFF));
        WindowWatcher::press(box, IDOK);
    });
    sheet.apply();
    // rfind at 0 checks a prefix: the message, the key path and the code, with the system's
    // description after them.
    EXPECT_EQ(
        text.rfind(L"Failed to create/open registry key\nHKCU\\Software\\Ombrix\\Tandora\nError # 1021: ", 0),
        0u)
        << narrow(text);
    EXPECT_GT(text.size(), 80u) << "the system's text for the code follows";
    // Even after the failed save the page counts as unchanged and Apply is disabled.
    EXPECT_FALSE(sheet.applyEnabled());
}

// The error box itself, linked in: without an error code it shows nothing.
TEST_F(PagesTest, ErrorBoxWithoutCodeShowsNothing) {
    // The caption is set so the watcher can find the box by its title.
    lumo::pageState().sheetCaption = L"Tandora properties";
    ::SetLastError(0);
    // With last error 0 no box appears and 0 is returned; with ERROR_ACCESS_DENIED the box shows
    // the message and that code, which is returned.
    EXPECT_EQ(lumo::showErrorBox(L"message", 0, nullptr), 0u);

    std::wstring text;
    watcher.expect(L"Tandora properties", [&](HWND box) {
        text = WindowWatcher::textOf(::GetDlgItem(box, 0xFFFF));
        WindowWatcher::press(box, IDOK);
    });
    ::SetLastError(ERROR_ACCESS_DENIED);
    EXPECT_EQ(lumo::showErrorBox(L"message", 0, nullptr), DWORD(ERROR_ACCESS_DENIED));
    EXPECT_EQ(text.rfind(L"message\nError # 5: ", 0), 0u) << narrow(text);
}

} // namespace
} // namespace driverui_tests
