// The description and security dialogs of the "PDF" page. Cancel leaves the record as it was, even
// for switches clicked while the dialog was open.
#include "driverui/dialog_controls.h"
#include "driverui/page_state.h"
#include "driverui/pages.h"
#include "driverui/resource.h"

namespace lumo {
namespace {

// One less than the buffer size, which leaves room for the terminating zero; takeDescription
// passes limit + 1 as the span length for the same reason.
constexpr size_t kLongLimit = kNameCharacters - 1;
constexpr size_t kShortLimit = kShortCharacters - 1;
constexpr DWORD kLowEncryption = 3;  // 128-bit AES
constexpr DWORD kHighEncryption = 4; // 256-bit AES

PdfSettings& record() {
    return pageState().pdf;
}

// Ties each control to its limit and to the record buffer it edits. The fill loop and
// takeDescription walk the same table, so the two cannot drift apart.
struct DescriptionField {
    int control;
    size_t limit;
    wchar_t* (*field)(PdfSettings&);
};

// Title and keywords get the long limit and the other three the short one. Each limit must fit the
// buffer that the field's function returns.
const DescriptionField kDescriptionFields[] = {
    {IDC_DESCRIPTION_TITLE, kLongLimit, [](PdfSettings& r) { return r.title; }},
    {IDC_DESCRIPTION_AUTHOR, kShortLimit, [](PdfSettings& r) { return r.author; }},
    {IDC_DESCRIPTION_PRODUCER, kShortLimit, [](PdfSettings& r) { return r.producer; }},
    {IDC_DESCRIPTION_SUBJECT, kShortLimit, [](PdfSettings& r) { return r.subject; }},
    {IDC_DESCRIPTION_KEYWORDS, kLongLimit, [](PdfSettings& r) { return r.keywords; }},
};

void takeDescription(HWND dialog) {
    for (const DescriptionField& field : kDescriptionFields) {
        // The span length is limit + 1, so text up to the limit plus its terminating zero fits the
        // record's buffer.
        readText(dialog, field.control, std::span<wchar_t>(field.field(record()), field.limit + 1),
                 field.limit);
    }
}

// The three switches the security dialog works on until OK.
struct SecuritySwitches {
    // The dialog's working copy of the three record switches. The checkboxes update it at once,
    // and the enabled state of the controls is derived from it.
    DWORD security;
    DWORD userPassword;
    DWORD ownerPassword;
};

// Valid only after WM_INITDIALOG has stored the pointer in DWLP_USER. securityDialogProc checks
// for zero before it routes WM_COMMAND here.
SecuritySwitches& switchesOf(HWND dialog) {
    return *reinterpret_cast<SecuritySwitches*>(::GetWindowLongPtrW(dialog, DWLP_USER));
}

void enableSecurityControls(HWND dialog) {
    const SecuritySwitches& switches = switchesOf(dialog);
    const bool security = switches.security != 0;
    // Every option control follows the master switch.
    enableControls(dialog,
                   {IDC_SECURITY_OPTIONS_GROUP, IDC_SECURITY_USER_ENABLE, IDC_SECURITY_OWNER_ENABLE,
                    IDC_SECURITY_ACTIONS_GROUP, IDC_SECURITY_COPYING, IDC_SECURITY_COMMENTING,
                    IDC_SECURITY_CHANGING, IDC_SECURITY_PRINTING, IDC_SECURITY_LEVEL_GROUP, IDC_SECURITY_LOW,
                    IDC_SECURITY_HIGH},
                   security);
    // A password box is enabled only when security is on and its own switch is on too.
    enableControls(dialog, {IDC_SECURITY_USER_PASSWORD}, security && switches.userPassword != 0);
    enableControls(dialog, {IDC_SECURITY_OWNER_PASSWORD}, security && switches.ownerPassword != 0);
}

void fillSecurity(HWND dialog) {
    const PdfSettings& r = record();
    limitText(dialog, IDC_SECURITY_USER_PASSWORD, kLongLimit);
    limitText(dialog, IDC_SECURITY_OWNER_PASSWORD, kLongLimit);
    setText(dialog, IDC_SECURITY_USER_PASSWORD, r.userPassword);
    setText(dialog, IDC_SECURITY_OWNER_PASSWORD, r.ownerPassword);
    setChecked(dialog, IDC_SECURITY_ENABLE, r.securityEnabled);
    setChecked(dialog, IDC_SECURITY_USER_ENABLE, r.userPasswordEnabled);
    setChecked(dialog, IDC_SECURITY_OWNER_ENABLE, r.ownerPasswordEnabled);
    setChecked(dialog, IDC_SECURITY_COPYING, r.allowCopying);
    setChecked(dialog, IDC_SECURITY_COMMENTING, r.allowCommenting);
    setChecked(dialog, IDC_SECURITY_CHANGING, r.allowChanging);
    setChecked(dialog, IDC_SECURITY_PRINTING, r.allowPrinting);
    ::CheckRadioButton(dialog, IDC_SECURITY_LOW, IDC_SECURITY_HIGH,
                       r.encryptionLevel == kHighEncryption ? IDC_SECURITY_HIGH : IDC_SECURITY_LOW);
    // Runs after the checks are set, so the enabled state matches the copied switches from the
    // start.
    enableSecurityControls(dialog);
}

void takeSecurity(HWND dialog) {
    PdfSettings& r = record();
    // The master switch is taken from the working copy, which each click on IDC_SECURITY_ENABLE
    // keeps equal to the checkbox.
    r.securityEnabled = switchesOf(dialog).security;
    r.userPasswordEnabled = isChecked(dialog, IDC_SECURITY_USER_ENABLE);
    r.ownerPasswordEnabled = isChecked(dialog, IDC_SECURITY_OWNER_ENABLE);
    r.allowCopying = isChecked(dialog, IDC_SECURITY_COPYING);
    r.allowCommenting = isChecked(dialog, IDC_SECURITY_COMMENTING);
    r.allowChanging = isChecked(dialog, IDC_SECURITY_CHANGING);
    r.allowPrinting = isChecked(dialog, IDC_SECURITY_PRINTING);
    // fillSecurity checks High only when the stored level is 4. Any other stored level, 0
    // included, shows as Low and comes back as 3 after OK.
    r.encryptionLevel = isChecked(dialog, IDC_SECURITY_LOW)    ? kLowEncryption
                        : isChecked(dialog, IDC_SECURITY_HIGH) ? kHighEncryption
                                                               : 0;
    // Both passwords are read even when their boxes are disabled, so text typed before a switch
    // was cleared is still stored.
    readText(dialog, IDC_SECURITY_USER_PASSWORD, r.userPassword, kLongLimit);
    readText(dialog, IDC_SECURITY_OWNER_PASSWORD, r.ownerPassword, kLongLimit);
}

INT_PTR securityCommand(HWND dialog, WORD control) {
    SecuritySwitches& switches = switchesOf(dialog);
    // Each of the three switches updates the working copy and then the enabled state. The record
    // changes only in takeSecurity.
    switch (control) {
    case IDC_SECURITY_ENABLE:
        switches.security = isChecked(dialog, control);
        enableSecurityControls(dialog);
        return TRUE;
    case IDC_SECURITY_USER_ENABLE:
        switches.userPassword = isChecked(dialog, control);
        enableSecurityControls(dialog);
        return TRUE;
    case IDC_SECURITY_OWNER_ENABLE:
        switches.ownerPassword = isChecked(dialog, control);
        enableSecurityControls(dialog);
        return TRUE;
    // The radio pair is set here; the level is read only in takeSecurity.
    case IDC_SECURITY_LOW:
    case IDC_SECURITY_HIGH:
        ::CheckRadioButton(dialog, IDC_SECURITY_LOW, IDC_SECURITY_HIGH, control);
        return TRUE;
    default:
        // Other controls go to endOnButton, with takeSecurity as the routine that copies the
        // dialog into the record.
        return endOnButton(dialog, control, takeSecurity);
    }
}

} // namespace

INT_PTR CALLBACK descriptionDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    return withoutExceptions([&]() -> INT_PTR {
        if (message == WM_INITDIALOG) {
            ::SetWindowTextW(dialog, L"Description");
            // The limit is set before the text, so the edit control never takes more than its
            // field's buffer holds.
            for (const DescriptionField& field : kDescriptionFields) {
                limitText(dialog, field.control, field.limit);
                setText(dialog, field.control, field.field(record()));
            }
            return TRUE;
        }
        // endOnButton receives the whole wParam here, while securityCommand receives only
        // LOWORD(wParam).
        return message == WM_COMMAND ? endOnButton(dialog, wParam, takeDescription) : FALSE;
    });
}

INT_PTR CALLBACK securityDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    return withoutExceptions([&]() -> INT_PTR {
        // One dialog at a time runs on the sheet's thread; its copy lives as long as the dialog.
        static SecuritySwitches switches{};
        if (message == WM_INITDIALOG) {
            // The copy is taken from the record at every opening, so switches clicked in an
            // earlier, cancelled run do not carry over.
            switches = {record().securityEnabled, record().userPasswordEnabled,
                        record().ownerPasswordEnabled};
            ::SetWindowLongPtrW(dialog, DWLP_USER, reinterpret_cast<LONG_PTR>(&switches));
            fillSecurity(dialog);
            return TRUE;
        }
        // A WM_COMMAND that arrives while DWLP_USER is still zero skips securityCommand, because
        // switchesOf would otherwise dereference a null pointer.
        if (message == WM_COMMAND && ::GetWindowLongPtrW(dialog, DWLP_USER) != 0) {
            return securityCommand(dialog, LOWORD(wParam));
        }
        return FALSE;
    });
}

} // namespace lumo
