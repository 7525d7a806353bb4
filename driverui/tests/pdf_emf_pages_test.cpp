// The "PDF" and "EMF" pages and the PDF page's description and security dialogs.
#include <gtest/gtest.h>

#include "driverui/password_protection.h"
#include "driverui/resource.h"
#include "driverui/tests/pages_fixture.h"

namespace driverui_tests {
namespace {

// These are the PDF page's controls that only make sense while saving to PDF is switched on; both
// loops in the next test go through this list.
const int kPdfDependents[] = {IDC_PDF_MULTIPAGE, IDC_PDF_GRAYSCALE, IDC_PDF_LAYOUT_LABEL, IDC_PDF_MODE_LABEL,
                              IDC_PDF_LAYOUT,    IDC_PDF_MODE,      IDC_PDF_INFO,         IDC_PDF_SECURITY};

TEST_F(PagesTest, PdfControlsFollowSaveToPdf) {
    PropertySheet& sheet = openSheet();
    const HWND page = sheet.page(L"PDF");
    EXPECT_FALSE(checked(page, IDC_PDF_ENABLE));
    EXPECT_TRUE(checked(page, IDC_PDF_MULTIPAGE)) << "the group's default";
    for (const int control : kPdfDependents) {
        EXPECT_FALSE(enabled(page, control)) << control;
    }
    // The click alone must change them: the page reacts to the BN_CLICKED that BM_CLICK sends, not
    // only when Apply comes.
    click(page, IDC_PDF_ENABLE);
    for (const int control : kPdfDependents) {
        EXPECT_TRUE(enabled(page, control)) << control;
    }
    click(page, IDC_PDF_GRAYSCALE);
    sheet.apply();
    const lumo::PdfSettings saved = savedPdf();
    EXPECT_EQ(saved.enabled, 1u);
    EXPECT_EQ(saved.grayscale, 1u);
    EXPECT_EQ(saved.imageQuality, 80u) << "values no control shows are saved with the group";
}

TEST_F(PagesTest, PdfListsKeepUnlistedValuesUntilAChoice) {
    // Layout 9 has no entry in its list, while mode 4 has one.
    productKey.setNumber(HKEY_CURRENT_USER, kPdfKey, L"Enabled", 1);
    productKey.setNumber(HKEY_CURRENT_USER, kPdfKey, L"Page Layout", 9);
    productKey.setNumber(HKEY_CURRENT_USER, kPdfKey, L"Page Mode", 4);
    PropertySheet& sheet = openSheet();
    const HWND page = sheet.page(L"PDF");
    // CB_ERR means the list shows no entry rather than a wrong one.
    EXPECT_EQ(selection(page, IDC_PDF_LAYOUT), CB_ERR);
    EXPECT_EQ(selection(page, IDC_PDF_MODE), 4);
    wchar_t label[32] = {};
    ::SendDlgItemMessageW(page, IDC_PDF_MODE, CB_GETLBTEXT, 4, reinterpret_cast<LPARAM>(label));
    EXPECT_EQ(std::wstring(label), L"Optional content");
    // Some other change is needed before Apply saves the group. Multipage goes from its default of
    // 1 to 0, and the unlisted layout must come through unchanged.
    click(page, IDC_PDF_MULTIPAGE);
    sheet.apply();
    EXPECT_EQ(productKey.number(HKEY_CURRENT_USER, kPdfKey, L"Page Layout"), 9u);
    EXPECT_EQ(productKey.number(HKEY_CURRENT_USER, kPdfKey, L"Multipage"), 0u);

    // CB_SETCURSEL alone sends no notification, so chooseEntry also sends the CBN_SELCHANGE that a
    // user's choice would, and that is what enables Apply.
    chooseEntry(page, IDC_PDF_LAYOUT, 3, CBN_SELCHANGE);
    EXPECT_TRUE(sheet.applyEnabled());
    sheet.apply();
    EXPECT_EQ(productKey.number(HKEY_CURRENT_USER, kPdfKey, L"Page Layout"), 3u);
}

TEST_F(PagesTest, DescriptionDialogTakesTextsOnOkOnly) {
    productKey.setNumber(HKEY_CURRENT_USER, kPdfKey, L"Enabled", 1);
    productKey.setText(HKEY_CURRENT_USER, kPdfKey, L"Author", L"Stored author");
    PropertySheet& sheet = openSheet();
    const HWND page = sheet.page(L"PDF");
    // The dialog appears while the click below is still running, so the watcher's handler types
    // into it and cancels it; "Nobody" must then be thrown away.
    watcher.expect(L"Description", [&](HWND dialog) {
        typeText(dialog, IDC_DESCRIPTION_AUTHOR, L"Nobody");
        WindowWatcher::press(dialog, IDCANCEL);
    });
    click(page, IDC_PDF_INFO);
    // Opening the dialog already enables Apply, even though the dialog was cancelled.
    EXPECT_TRUE(sheet.applyEnabled());
    sheet.apply();
    EXPECT_FALSE(productKey.number(HKEY_CURRENT_USER, kPdfKey, L"Grayscale")) << "Cancel: nothing saved";

    // These are read inside the handler while the dialog is open, and checked after the click
    // returns.
    std::wstring shownAuthor;
    LRESULT titleLimit = 0;
    LRESULT authorLimit = 0;
    watcher.expect(L"Description", [&](HWND dialog) {
        shownAuthor = textOf(dialog, IDC_DESCRIPTION_AUTHOR);
        titleLimit = ::SendDlgItemMessageW(dialog, IDC_DESCRIPTION_TITLE, EM_GETLIMITTEXT, 0, 0);
        authorLimit = ::SendDlgItemMessageW(dialog, IDC_DESCRIPTION_AUTHOR, EM_GETLIMITTEXT, 0, 0);
        typeText(dialog, IDC_DESCRIPTION_TITLE, L"Quarterly report");
        typeText(dialog, IDC_DESCRIPTION_KEYWORDS, L"sales\r\nQ3");
        // The 100 characters go in by WM_SETTEXT, which an edit control's text limit does not hold
        // back; only 63 of them must reach the saved subject.
        typeText(dialog, IDC_DESCRIPTION_SUBJECT, std::wstring(100, L's'));
        WindowWatcher::press(dialog, IDOK);
    });
    click(page, IDC_PDF_INFO);
    EXPECT_EQ(shownAuthor, L"Stored author");
    EXPECT_EQ(titleLimit, 255);
    EXPECT_EQ(authorLimit, 63);
    sheet.apply();
    const lumo::PdfSettings saved = savedPdf();
    EXPECT_EQ(std::wstring(saved.title), L"Quarterly report");
    EXPECT_EQ(std::wstring(saved.keywords), L"sales\r\nQ3");
    // The author is untouched in the second dialog and keeps the stored text, which also shows
    // that the first dialog's "Nobody" was dropped.
    EXPECT_EQ(std::wstring(saved.author), L"Stored author");
    EXPECT_EQ(std::wstring(saved.subject), std::wstring(63, L's'));
}

// This captures what the security dialog shows at one moment: which level's radio button is
// checked and which controls are enabled.
struct SecurityView {
    bool low, high, userEdit, ownerEdit, copying;
};

SecurityView viewOf(HWND dialog) {
    return {checked(dialog, IDC_SECURITY_LOW), checked(dialog, IDC_SECURITY_HIGH),
            enabled(dialog, IDC_SECURITY_USER_PASSWORD), enabled(dialog, IDC_SECURITY_OWNER_PASSWORD),
            enabled(dialog, IDC_SECURITY_COPYING)};
}

TEST_F(PagesTest, SecurityShowsOtherLevelsAsLowAndSavesThree) {
    productKey.setNumber(HKEY_CURRENT_USER, kPdfKey, L"Enabled", 1);
    productKey.setNumber(HKEY_CURRENT_USER, kPdfKey, L"Security Enabled", 1);
    // Level 7 is neither of the dialog's two levels. It must show as low, and saving with low
    // chosen stores 3.
    productKey.setNumber(HKEY_CURRENT_USER, kPdfKey, L"Encryption Level", 7);
    productKey.setNumber(HKEY_CURRENT_USER, kPdfKey, L"User Password Enabled", 1);
    // The password is stored the way the pages store passwords, so the dialog must decrypt it to
    // show it.
    productKey.setText(HKEY_CURRENT_USER, kPdfKey, L"User Password", lumo::encryptText(L"open sesame"));
    PropertySheet& sheet = openSheet();
    SecurityView view{};
    std::wstring shownPassword;
    watcher.expect(L"Security", [&](HWND dialog) {
        view = viewOf(dialog);
        shownPassword = textOf(dialog, IDC_SECURITY_USER_PASSWORD);
        // The owner edit is still disabled here (ownerEdit is captured as false), yet WM_SETTEXT
        // reaches it; the owner switch is clicked afterwards.
        typeText(dialog, IDC_SECURITY_OWNER_PASSWORD, L"owner p\u00e4ss");
        click(dialog, IDC_SECURITY_OWNER_ENABLE);
        click(dialog, IDC_SECURITY_PRINTING);
        WindowWatcher::press(dialog, IDOK);
    });
    click(sheet.page(L"PDF"), IDC_PDF_SECURITY);
    EXPECT_TRUE(view.low);
    EXPECT_FALSE(view.high);
    EXPECT_TRUE(view.userEdit);
    EXPECT_FALSE(view.ownerEdit);
    EXPECT_EQ(shownPassword, L"open sesame") << "decrypted for the dialog";
    sheet.apply();
    const lumo::PdfSettings saved = savedPdf();
    EXPECT_EQ(saved.encryptionLevel, 3u);
    EXPECT_EQ(saved.ownerPasswordEnabled, 1u);
    EXPECT_EQ(saved.allowPrinting, 1u);
    EXPECT_EQ(std::wstring(saved.ownerPassword), L"owner p\u00e4ss");
    // encryptText's result ends in two zero characters, so c_str() compares only the digits, as
    // the registry text holds them.
    EXPECT_EQ(productKey.text(HKEY_CURRENT_USER, kPdfKey, L"Owner Password"),
              lumo::encryptText(L"owner p\u00e4ss").c_str())
        << "stored encrypted";
}

TEST_F(PagesTest, SecurityOffDisablesBothPasswordsAndCancelKeepsTheRecord) {
    productKey.setNumber(HKEY_CURRENT_USER, kPdfKey, L"Enabled", 1);
    // Level 4 with no Security Enabled value means the dialog opens with security off and the high
    // level checked.
    productKey.setNumber(HKEY_CURRENT_USER, kPdfKey, L"Encryption Level", 4);
    productKey.setNumber(HKEY_CURRENT_USER, kPdfKey, L"User Password Enabled", 1);
    productKey.setNumber(HKEY_CURRENT_USER, kPdfKey, L"Owner Password Enabled", 1);
    PropertySheet& sheet = openSheet();
    const HWND page = sheet.page(L"PDF");
    SecurityView off{};
    SecurityView on{};
    watcher.expect(L"Security", [&](HWND dialog) {
        off = viewOf(dialog);
        click(dialog, IDC_SECURITY_ENABLE);
        on = viewOf(dialog);
        // All three changes in this handler are then cancelled.
        click(dialog, IDC_SECURITY_LOW);
        WindowWatcher::press(dialog, IDCANCEL);
    });
    click(page, IDC_PDF_SECURITY);
    EXPECT_TRUE(off.high);
    EXPECT_FALSE(off.userEdit);
    EXPECT_FALSE(off.ownerEdit);
    EXPECT_FALSE(off.copying);
    EXPECT_TRUE(on.userEdit);
    EXPECT_TRUE(on.ownerEdit);
    EXPECT_TRUE(on.copying);
    EXPECT_TRUE(sheet.applyEnabled());

    bool highAgain = false;
    // Both start at the opposite of the expected answers, so a handler that never runs fails both
    // checks.
    bool securityAgain = true;
    watcher.expect(L"Security", [&](HWND dialog) {
        highAgain = checked(dialog, IDC_SECURITY_HIGH);
        securityAgain = checked(dialog, IDC_SECURITY_ENABLE);
        WindowWatcher::press(dialog, IDOK);
    });
    click(page, IDC_PDF_SECURITY);
    EXPECT_TRUE(highAgain) << "Cancel kept the level";
    EXPECT_FALSE(securityAgain) << "Cancel kept the switch";
    sheet.apply();
    // Saving after OK writes the untouched level and the switch as they were before the cancelled
    // changes.
    EXPECT_EQ(productKey.number(HKEY_CURRENT_USER, kPdfKey, L"Encryption Level"), 4u);
    EXPECT_EQ(productKey.number(HKEY_CURRENT_USER, kPdfKey, L"Security Enabled"), 0u);
}

TEST_F(PagesTest, EmfControlsFollowTheirSwitchesAndWidthsSave) {
    productKey.setNumber(HKEY_CURRENT_USER, kEmfKey, L"Normalize lines", 1);
    // 4294967295 is the largest DWORD; shown as text it must not come out negative or cut short.
    productKey.setNumber(HKEY_CURRENT_USER, kEmfKey, L"Thin line width", 4294967295u);
    productKey.setNumber(HKEY_CURRENT_USER, kEmfKey, L"Thick line width", 12);
    PropertySheet& sheet = openSheet();
    const HWND page = sheet.page(L"EMF");
    EXPECT_EQ(textOf(page, IDC_EMF_THIN), L"4294967295") << "unsigned, whole";
    EXPECT_EQ(textOf(page, IDC_EMF_THICK), L"12");
    EXPECT_EQ(::SendDlgItemMessageW(page, IDC_EMF_THICK, EM_GETLIMITTEXT, 0, 0), 3);
    // EMF is off, so each of these line controls starts disabled.
    for (const int control : {IDC_EMF_NORMALIZE, IDC_EMF_THIN, IDC_EMF_THIN_LABEL, IDC_EMF_THICK}) {
        EXPECT_FALSE(enabled(page, control)) << control;
    }
    click(page, IDC_EMF_ENABLE);
    for (const int control : {IDC_EMF_NORMALIZE, IDC_EMF_THIN, IDC_EMF_THICK_LABEL, IDC_EMF_THICK}) {
        EXPECT_TRUE(enabled(page, control)) << control;
    }
    // Normalize was stored as 1, so this click turns it off, which disables the thick width but
    // not the switch itself.
    click(page, IDC_EMF_NORMALIZE);
    EXPECT_TRUE(enabled(page, IDC_EMF_NORMALIZE));
    EXPECT_FALSE(enabled(page, IDC_EMF_THICK));

    // The thick box is now disabled but still takes WM_SETTEXT. Its empty text must be saved as 0,
    // while the thin width stays as loaded.
    typeText(page, IDC_EMF_THICK, L"");
    sheet.apply();
    EXPECT_EQ(productKey.number(HKEY_CURRENT_USER, kEmfKey, L"Enabled"), 1u);
    EXPECT_EQ(productKey.number(HKEY_CURRENT_USER, kEmfKey, L"Normalize lines"), 0u);
    EXPECT_EQ(productKey.number(HKEY_CURRENT_USER, kEmfKey, L"Thick line width"), 0u) << "empty saves 0";
    EXPECT_EQ(productKey.number(HKEY_CURRENT_USER, kEmfKey, L"Thin line width"), 4294967295u);
}

} // namespace
} // namespace driverui_tests
