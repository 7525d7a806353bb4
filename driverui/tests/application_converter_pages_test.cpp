// The "Application", "Converter" and "About" pages driven with real messages.
#include <gtest/gtest.h>

#include "driverui/resource.h"
#include "driverui/tests/pages_fixture.h"
#include "platform/text.h"
#include "testing/temp_folder.h"

namespace driverui_tests {
namespace {

// The enabled state of seven Application controls, compared as a whole through the defaulted ==; a
// value-initialised one means all seven are disabled.
struct ApplicationControls {
    bool edit, browse, commandLine, copyData, pipe, configureCopyData, configurePipe;
    bool operator==(const ApplicationControls&) const = default;
};

// The initialiser order follows the member order, edit first and the pipe's configure button last.
ApplicationControls applicationControls(HWND page) {
    return {enabled(page, IDC_APP_EXE_EDIT),          enabled(page, IDC_APP_BROWSE),
            enabled(page, IDC_APP_MODE_COMMAND_LINE), enabled(page, IDC_APP_MODE_COPYDATA),
            enabled(page, IDC_APP_MODE_PIPE),         enabled(page, IDC_APP_CONFIGURE_COPYDATA),
            enabled(page, IDC_APP_CONFIGURE_PIPE)};
}

// With Transfer Mode 1 the copy-data button is ticked and only its configure button is enabled;
// each mode click moves which configure button is enabled, and command line enables neither.
TEST_F(PagesTest, ApplicationEnablesTheConfigureButtonOfTheChosenMode) {
    productKey.setNumber(HKEY_CURRENT_USER, kApplicationKey, L"Enabled", 1);
    productKey.setNumber(HKEY_CURRENT_USER, kApplicationKey, L"Transfer Mode", 1);
    productKey.setText(HKEY_CURRENT_USER, kApplicationKey, L"Executable File", L"%SystemRoot%\\Tandora.exe");
    PropertySheet& sheet = openSheet();
    const HWND page = sheet.page(L"Application");
    EXPECT_TRUE(checked(page, IDC_APP_ENABLE));
    // The stored path with its environment reference appears unexpanded.
    EXPECT_EQ(textOf(page, IDC_APP_EXE_EDIT), L"%SystemRoot%\\Tandora.exe") << "shown as stored";
    EXPECT_TRUE(checked(page, IDC_APP_MODE_COPYDATA));
    EXPECT_EQ(applicationControls(page), (ApplicationControls{true, true, true, true, true, true, false}));
    // Filling the controls from the registry must not count as an edit.
    EXPECT_FALSE(sheet.applyEnabled()) << "filling the page is no edit";

    click(page, IDC_APP_MODE_PIPE);
    EXPECT_EQ(applicationControls(page), (ApplicationControls{true, true, true, true, true, false, true}));
    EXPECT_FALSE(checked(page, IDC_APP_MODE_COPYDATA));
    click(page, IDC_APP_MODE_COMMAND_LINE);
    EXPECT_EQ(applicationControls(page), (ApplicationControls{true, true, true, true, true, false, false}));

    click(page, IDC_APP_ENABLE);
    // After unticking Enable all seven dependent controls are disabled, while Enable stays usable.
    EXPECT_EQ(applicationControls(page), (ApplicationControls{}));
    EXPECT_TRUE(enabled(page, IDC_APP_ENABLE));

    typeText(page, IDC_APP_EXE_EDIT, L"C:\\Program Files\\Tandora\\Tandora.exe");
    sheet.apply();
    EXPECT_EQ(productKey.number(HKEY_CURRENT_USER, kApplicationKey, L"Enabled"), 0u);
    EXPECT_EQ(productKey.number(HKEY_CURRENT_USER, kApplicationKey, L"Transfer Mode"), 0u);
    EXPECT_EQ(productKey.text(HKEY_CURRENT_USER, kApplicationKey, L"Executable File"),
              L"C:\\Program Files\\Tandora\\Tandora.exe");
}

// Transfer Mode 2 matches none of the three buttons, so none is ticked and both configure buttons
// stay disabled.
TEST_F(PagesTest, ApplicationModeOutsideTheThreeTicksNone) {
    productKey.setNumber(HKEY_CURRENT_USER, kApplicationKey, L"Enabled", 1);
    productKey.setNumber(HKEY_CURRENT_USER, kApplicationKey, L"Transfer Mode", 2);
    const HWND page = openSheet().page(L"Application");
    EXPECT_FALSE(checked(page, IDC_APP_MODE_COMMAND_LINE));
    EXPECT_FALSE(checked(page, IDC_APP_MODE_COPYDATA));
    EXPECT_FALSE(checked(page, IDC_APP_MODE_PIPE));
    EXPECT_FALSE(enabled(page, IDC_APP_CONFIGURE_COPYDATA));
    EXPECT_FALSE(enabled(page, IDC_APP_CONFIGURE_PIPE));
}

// The copy-data and pipe dialogs edit the same Timeout, so 77 typed in the first appears in the
// second and is saved.
TEST_F(PagesTest, CopyDataAndPipeDialogsShareTheTimeout) {
    productKey.setNumber(HKEY_CURRENT_USER, kApplicationKey, L"Enabled", 1);
    productKey.setNumber(HKEY_CURRENT_USER, kApplicationKey, L"Transfer Mode", 1);
    productKey.setNumber(HKEY_CURRENT_USER, kApplicationKey, L"Timeout", 42);
    productKey.setNumber(HKEY_CURRENT_USER, kApplicationKey, L"Message Id",
                         1234567890); // wider than the edit
    productKey.setText(HKEY_CURRENT_USER, kApplicationKey, L"Window Class", L"TndWindow");
    PropertySheet& sheet = openSheet();
    const HWND page = sheet.page(L"Application");

    std::wstring shownTimeout, shownMessageId, shownClass;
    // The captured texts are checked only after the click returns, so the handler has run against
    // the dialog the click opened.
    watcher.expect(L"WM_COPYDATA", [&](HWND dialog) {
        shownTimeout = textOf(dialog, IDC_COPYDATA_TIMEOUT);
        shownMessageId = textOf(dialog, IDC_COPYDATA_MESSAGE_ID);
        shownClass = textOf(dialog, IDC_COPYDATA_WINDOW_CLASS);
        typeText(dialog, IDC_COPYDATA_WINDOW_TITLE, L"Tandora 3(Setting Window)");
        typeText(dialog, IDC_COPYDATA_TIMEOUT, L"77");
        WindowWatcher::press(dialog, IDOK);
    });
    click(page, IDC_APP_CONFIGURE_COPYDATA);
    EXPECT_EQ(shownTimeout, L"42");
    // 1234567890 has ten digits and still appears whole, so the edit's limit does not cut a stored
    // number.
    EXPECT_EQ(shownMessageId, L"1234567890") << "a stored number wider than the edit is shown whole";
    EXPECT_EQ(shownClass, L"TndWindow");

    click(page, IDC_APP_MODE_PIPE);
    watcher.expect(L"Pipe", [&](HWND dialog) {
        shownTimeout = textOf(dialog, IDC_PIPE_TIMEOUT);
        typeText(dialog, IDC_PIPE_NAME, L"\\\\.\\pipe\\tandora");
        typeText(dialog, IDC_PIPE_MESSAGE_SIZE, L"");
        click(dialog, IDC_PIPE_LAUNCH);
        WindowWatcher::press(dialog, IDOK);
    });
    click(page, IDC_APP_CONFIGURE_PIPE);
    EXPECT_EQ(shownTimeout, L"77") << "the pipe dialog shows the timeout the other dialog set";

    sheet.apply();
    EXPECT_EQ(productKey.number(HKEY_CURRENT_USER, kApplicationKey, L"Timeout"), 77u);
    EXPECT_EQ(productKey.number(HKEY_CURRENT_USER, kApplicationKey, L"Message Id"), 1234567890u);
    EXPECT_EQ(productKey.text(HKEY_CURRENT_USER, kApplicationKey, L"Window Title"),
              L"Tandora 3(Setting Window)");
    EXPECT_EQ(productKey.text(HKEY_CURRENT_USER, kApplicationKey, L"Pipe Name"), L"\\\\.\\pipe\\tandora");
    // The pipe message size edit was emptied, and an empty edit saves 0.
    EXPECT_EQ(productKey.number(HKEY_CURRENT_USER, kApplicationKey, L"Pipe Message Size"), 0u);
    // Pipe Launch Application starts at its default 0, and the single click on IDC_PIPE_LAUNCH
    // turns it to 1.
    EXPECT_EQ(productKey.number(HKEY_CURRENT_USER, kApplicationKey, L"Pipe Launch Application"), 1u);
    // Clicking the pipe mode button before opening the dialog set Transfer Mode to 3.
    EXPECT_EQ(productKey.number(HKEY_CURRENT_USER, kApplicationKey, L"Transfer Mode"), 3u);
}

// Pressing IDCANCEL still enables Apply, but neither the record nor the registry takes the typed
// timeout 5 or the launch click.
TEST_F(PagesTest, CancelledDialogChangesNothingButEnablesApply) {
    productKey.setNumber(HKEY_CURRENT_USER, kApplicationKey, L"Enabled", 1);
    productKey.setNumber(HKEY_CURRENT_USER, kApplicationKey, L"Transfer Mode", 3);
    productKey.setNumber(HKEY_CURRENT_USER, kApplicationKey, L"Timeout", 42);
    PropertySheet& sheet = openSheet();
    const HWND page = sheet.page(L"Application");
    watcher.expect(L"Pipe", [&](HWND dialog) {
        typeText(dialog, IDC_PIPE_TIMEOUT, L"5");
        click(dialog, IDC_PIPE_LAUNCH);
        WindowWatcher::press(dialog, IDCANCEL);
    });
    click(page, IDC_APP_CONFIGURE_PIPE);
    EXPECT_TRUE(sheet.applyEnabled());
    // Putting a distinct 43 under the key shows whether Apply writes: any save of the record would
    // replace it with 42.
    productKey.setNumber(HKEY_CURRENT_USER, kApplicationKey, L"Timeout", 43); // what Apply would overwrite
    sheet.apply();
    EXPECT_EQ(productKey.number(HKEY_CURRENT_USER, kApplicationKey, L"Timeout"), 43u) << "nothing was saved";

    std::wstring shownTimeout;
    watcher.expect(L"Pipe", [&](HWND dialog) {
        shownTimeout = textOf(dialog, IDC_PIPE_TIMEOUT);
        WindowWatcher::press(dialog, IDCANCEL);
    });
    click(page, IDC_APP_CONFIGURE_PIPE);
    // Reopening the dialog shows 42, so the cancelled edit never reached the record.
    EXPECT_EQ(shownTimeout, L"42") << "the record kept its value";
}

// 5 is not one of the list's numbers, so nothing is selected, and Apply writes 5 back unchanged
// until the user picks an entry.
TEST_F(PagesTest, ConverterKeepsUnlistedPagesPerSheetUntilAChoice) {
    productKey.setNumber(HKEY_CURRENT_USER, kConverterKey, L"Pages Per Sheet", 5);
    productKey.setNumber(HKEY_CURRENT_USER, kConverterKey, L"Threads", 2);
    PropertySheet& sheet = openSheet();
    const HWND page = sheet.page(L"Converter");
    EXPECT_EQ(selection(page, IDC_CONVERTER_PAGES_PER_SHEET), CB_ERR);
    EXPECT_EQ(textOf(page, IDC_CONVERTER_THREADS), L"2");
    // The threads edit accepts at most 3 characters.
    EXPECT_EQ(::SendDlgItemMessageW(page, IDC_CONVERTER_THREADS, EM_GETLIMITTEXT, 0, 0), 3);
    click(page, IDC_CONVERTER_CLEANUP);
    sheet.apply();
    EXPECT_EQ(productKey.number(HKEY_CURRENT_USER, kConverterKey, L"Pages Per Sheet"), 5u);
    // Cleanup Output starts at its default 0, and one click makes it 1.
    EXPECT_EQ(productKey.number(HKEY_CURRENT_USER, kConverterKey, L"Cleanup Output"), 1u);

    chooseEntry(page, IDC_CONVERTER_PAGES_PER_SHEET, 3, CBN_SELENDOK);
    typeText(page, IDC_CONVERTER_THREADS, L"");
    sheet.apply();
    // Entry 3 of the list {1, 2, 4, 6, 9, 16} carries 6, which CBN_SELENDOK makes the saved value.
    EXPECT_EQ(productKey.number(HKEY_CURRENT_USER, kConverterKey, L"Pages Per Sheet"), 6u);
    EXPECT_EQ(productKey.number(HKEY_CURRENT_USER, kConverterKey, L"Threads"), 0u) << "an empty edit saves 0";
}

// Every entry's item data is the number its label shows, so 16 selects entry 5.
TEST_F(PagesTest, ConverterListsTheSixChoicesWithTheirNumbers) {
    productKey.setNumber(HKEY_CURRENT_USER, kConverterKey, L"Pages Per Sheet", 16);
    productKey.setNumber(HKEY_CURRENT_USER, kConverterKey, L"Threads", 1000); // wider than the edit
    PropertySheet& sheet = openSheet();
    const HWND page = sheet.page(L"Converter");
    const HWND list = ::GetDlgItem(page, IDC_CONVERTER_PAGES_PER_SHEET);
    const DWORD expected[] = {1, 2, 4, 6, 9, 16};
    ASSERT_EQ(::SendMessageW(list, CB_GETCOUNT, 0, 0), 6);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(DWORD(::SendMessageW(list, CB_GETITEMDATA, i, 0)), expected[i]);
        wchar_t label[8] = {};
        ::SendMessageW(list, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(label));
        EXPECT_EQ(std::wstring(label), std::to_wstring(expected[i]));
    }
    EXPECT_EQ(selection(page, IDC_CONVERTER_PAGES_PER_SHEET), 5);
    // 1000 has four digits despite the edit's limit of three, and it is shown and written back
    // whole.
    EXPECT_EQ(textOf(page, IDC_CONVERTER_THREADS), L"1000");
    click(page, IDC_CONVERTER_PROGRESS);
    sheet.apply();
    EXPECT_EQ(productKey.number(HKEY_CURRENT_USER, kConverterKey, L"Threads"), 1000u)
        << "a value the user left alone comes back unchanged";
    // Show Progress was not stored, so it starts at its default 1, and the click saves 0.
    EXPECT_EQ(productKey.number(HKEY_CURRENT_USER, kConverterKey, L"Show Progress"), 0u);
}

TEST_F(PagesTest, AboutShowsTheBandAndVersion) {
    productKey.setText(HKEY_LOCAL_MACHINE, L"", L"Version", L"12.01 R&D");
    PropertySheet& sheet = openSheet();
    const HWND page = sheet.page(L"About");
    EXPECT_EQ(textOf(page, IDC_ABOUT_BAND), L"Tandora");
    // The single ampersand of the stored version appears doubled, so that the static control shows
    // it literally instead of as a mnemonic prefix.
    EXPECT_EQ(textOf(page, IDC_ABOUT_VERSION), L"Version 12.01 R&&D\n\nOmbrix Co.");
    ::UpdateWindow(::GetDlgItem(page, IDC_ABOUT_BAND)); // the band painter runs without failing
    sheet.apply();
    // An Apply with no edit writes nothing, so no current-user key is created.
    EXPECT_FALSE(productKey.keyExists(HKEY_CURRENT_USER, L""));
}

// The link leads to the installed English help, and only to a file that is there.
TEST_F(PagesTest, AboutLinksTheInstalledEnglishHelp) {
    const testing_support::TempFolder installation;
    const std::wstring folder = platform::widen(installation.path());
    struct Case {
        const char* label;
        bool registered;
        bool helpInstalled;
    };
    // The cases run in order against the same folder and registry, so each one keeps the setup of
    // the case before it.
    for (const Case& c : {Case{"not installed", false, false}, Case{"help file missing", true, false},
                          Case{"installed", true, true}}) {
        SCOPED_TRACE(c.label);
        if (c.registered) {
            productKey.setInstallationDirectory(installation.path());
        }
        if (c.helpInstalled) {
            // Only the file's existence matters to the page; its content is a bare PDF header.
            testing_support::writeFile(installation / "HelpEn.pdf", "%PDF-1.4\n");
        }
        const HWND page = openSheet().page(L"About");
        const HWND link = ::GetDlgItem(page, IDC_ABOUT_WEB);
        if (c.helpInstalled) {
            // The link text is the installation folder followed by \HelpEn.pdf.
            EXPECT_EQ(textOf(page, IDC_ABOUT_WEB), folder + L"\\HelpEn.pdf");
            EXPECT_TRUE(::IsWindowVisible(link));
        } else {
            EXPECT_FALSE(::IsWindowVisible(link)) << narrow(textOf(page, IDC_ABOUT_WEB));
        }
    }
}

TEST_F(PagesTest, AboutVersionDefaultsWhenAbsent) {
    const HWND page = openSheet().page(L"About");
    // Without a Version value the About page shows readProductVersion's default "11.00".
    EXPECT_EQ(textOf(page, IDC_ABOUT_VERSION), L"Version 11.00\n\nOmbrix Co.");
}

} // namespace
} // namespace driverui_tests
