// ReloadSettings and its helpers: the settings file brought onto the screen (group list, slot rows).
#include "window/main_dialog.h"

#include "platform/text.h"
#include "settings/profile.h"
#include "settings/settings_file.h"
#include "window/group_folders.h"
#include "window/installed_printers.h"

namespace window {

namespace {

// The memo box receives at most this many bytes of a memo read from the file, so a 300-byte memo
// shows as its first 259.
constexpr size_t kMemoReadLimit = 259;
// Shown each time the group list refuses an entry, that is, when AddString returns a negative
// index.
constexpr char kAddStringError[] = "m_PrinterGrp.AddString() Error";
// The framework's own message boxes carry the program's name.
constexpr char kProgramName[] = "Tnd3UI";
// ArrangeRows: the window ends this many pixels below the top of the last offered row's check box.
constexpr int kHeightBelowLastRow = 90;

} // namespace

// Refills the group list from the group folders, or with the default group alone when there are
// none, and selects the current group. It then fills the slot rows in four passes: printer names,
// enable switches, property switches and memos. The order matters. EnsureCurrentGroup runs before
// the names are read, so on a first start the default printer it writes into slot 1 is read back
// at once. The switch pass must follow the enable pass because the Setting button needs both.
// Returns false only when the fallback default group cannot be added.
bool CTndMain_UIDlg::ReloadSettings() {
    // Emptied first so that a reload does not add every group a second time.
    m_PrinterGrp.ResetContent();
    bool anyGroup = false;
    for (const auto& group : groupFolderNames(settingsFolder())) {
        anyGroup = true;
        // A refused folder entry is reported but the loop goes on; only a refused fallback entry
        // ends the reload.
        if (m_PrinterGrp.AddString(group) < 0) {
            services_.ui.MessageBoxA(GetSafeHwnd(), kAddStringError, kProgramName,
                                     MB_OK | MB_ICONEXCLAMATION);
        }
    }
    // Because of the short-circuit, the default group is added only when no group folder was
    // listed.
    if (!anyGroup && m_PrinterGrp.AddString(defaultGroupName_) < 0) {
        services_.ui.MessageBoxA(GetSafeHwnd(), kAddStringError, kProgramName, MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    // Matching ignores letter case, so a saved "OFFICE" selects the "Office" entry. A name with no
    // entry gives -1, and the list is left without a selection.
    m_PrinterGrp.SetCurSel(m_PrinterGrp.FindStringExact(-1, EnsureCurrentGroup()));

    // The slot table keeps the name as the file holds it, even when no combo entry matches it.
    for (const auto& row : kSlotControls) {
        SlotEntry& entry = slotEntry(slots_, row.slot);
        entry.printerName = settings::readString(settingsFile_, settings::section::kPrinters,
                                                 settings::slotKey(settings::key::kPrinter, row.slot).c_str(),
                                                 "", settings::kPrinterNameLimit);
        const framework::ComboBox list(GetDlgItem(row.printer));
        // The search takes the first entry that begins with the name, ignoring case, so "office
        // laser" selects "Office Laser 2". When nothing matches, the selection is cleared
        // explicitly so that the row shows no entry.
        if (list.SelectString(-1, entry.printerName) == framework::ComboBox::kError) {
            list.SetCurSel(-1);
        }
    }
    // This must run after the name pass, because it reads the names just stored; when no slot
    // names a printer it keeps the former value.
    lastUsedSlot_ = window::lastUsedSlot(slots_, lastUsedSlot_);

    // Only the slot's other controls follow its switch, so a disabled slot can still be switched
    // back on. A slot without an Available key comes up enabled.
    for (const auto& row : kSlotControls) {
        SlotEntry& entry = slotEntry(slots_, row.slot);
        entry.enabled = settings::readAvailable(settingsFile_, row.slot, settings::Program::Window);
        framework::Button(GetDlgItem(row.enable)).SetCheck(entry.enabled != 0 ? BST_CHECKED : BST_UNCHECKED);
        for (const int control : {row.printer, row.prop, row.setting, row.memo}) {
            framework::Control(GetDlgItem(control)).EnableWindow(entry.enabled != 0);
        }
    }
    // The property check shows the saved value even on a disabled slot, but the Setting button is
    // offered only when both are on. Example: prop2=1 with Available2=0 gives a checked but
    // unusable row.
    for (const auto& row : kSlotControls) {
        const int prop = settings::readInt(settingsFile_, settings::section::kPrinters,
                                           settings::slotKey(settings::key::kProp, row.slot).c_str(),
                                           settings::window_default::kProp);
        framework::Button(GetDlgItem(row.prop)).SetCheck(prop != 0 ? BST_CHECKED : BST_UNCHECKED);
        framework::Control(GetDlgItem(row.setting))
            .EnableWindow(prop != 0 && slotEntry(slots_, row.slot).enabled != 0);
    }
    // Memos use the same Printer<n> key names as the printers, but in the Memo section.
    for (const auto& row : kSlotControls) {
        framework::Control(GetDlgItem(row.memo))
            .setTextAnsi(settings::readString(settingsFile_, settings::section::kMemo,
                                              settings::slotKey(settings::key::kPrinter, row.slot).c_str(),
                                              "", kMemoReadLimit));
    }
    // This runs after lastUsedSlot_ is updated, because the row layout follows it.
    ArrangeRows(lastUsedSlot_);
    UpdateData(false);
    return true;
}

// Returns the saved current group when there is one. On a first start (an empty value) it writes
// the default group as the current one. If the spooler then reports a default printer other than
// kVirtualPrinterName, it writes that printer into slot 1 and switches slot 1 on. In that case the
// default group name is returned. Failed writes are ignored.
std::string CTndMain_UIDlg::EnsureCurrentGroup() {
    const std::string current =
        settings::readString(settingsFile_, settings::section::kPrintGroup, settings::key::kCurrentSelected,
                             "", settings::kPathLimit);
    if (!current.empty()) {
        return current;
    }
    (void)settings::writeString(settingsFile_, settings::section::kPrintGroup,
                                settings::key::kCurrentSelected, defaultGroupName_);
    std::string defaultPrinter(settings::kPrinterNameLimit + 1, '\0');
    DWORD size = static_cast<DWORD>(defaultPrinter.size());
    // When the call fails (no default printer, or a name too long for the buffer), slot 1 keeps no
    // keys.
    if (services_.spooler.GetDefaultPrinterA(defaultPrinter.data(), &size)) {
        defaultPrinter.resize(std::char_traits<char>::length(defaultPrinter.c_str()));
        if (defaultPrinter != kVirtualPrinterName) {
            (void)settings::writeString(settingsFile_, settings::section::kPrinters,
                                        settings::slotKey(settings::key::kPrinter, 1).c_str(),
                                        defaultPrinter);
            (void)settings::writeString(settingsFile_, settings::section::kPrinters,
                                        settings::slotKey(settings::key::kAvailable, 1).c_str(),
                                        settings::kOn);
        }
    }
    return defaultGroupName_;
}

// First shows every control of rows 2 to 10, so that a row hidden by an earlier call comes back on
// a reload; row 1 is never hidden. It then hides at most one row and sets the window's outer
// height to the fitted row's check box top plus 90, keeping the width and position. A lastUsed
// outside 1 to 10 leaves every row shown and the current size.
void CTndMain_UIDlg::ArrangeRows(int lastUsed) {
    for (int slot = 2; slot <= settings::kSlotCount; ++slot) {
        const SlotControls& row = slotControls(slot);
        for (const int control : {row.enable, row.printer, row.prop, row.setting, row.memo}) {
            ::ShowWindow(GetDlgItem(control), SW_SHOW);
        }
    }
    // Example: lastUsed 3 hides row 5 and fits to row 4. lastUsed 9 or 10 fits to row 10 and hides
    // nothing.
    const RowArrangement arrangement = rowArrangement(lastUsed);
    if (arrangement.fittedRow == 0) {
        return;
    }
    if (arrangement.hiddenRow != 0) {
        const SlotControls& hidden = slotControls(arrangement.hiddenRow);
        for (const int control : {hidden.enable, hidden.printer, hidden.prop, hidden.setting, hidden.memo}) {
            ::ShowWindow(GetDlgItem(control), SW_HIDE);
        }
    }
    WINDOWPLACEMENT checkBox{};
    // GetWindowPlacement requires the length to be set before the call.
    checkBox.length = sizeof(checkBox);
    ::GetWindowPlacement(GetDlgItem(slotControls(arrangement.fittedRow).enable), &checkBox);
    // The check box top is in the dialog's client coordinates while SetWindowPos takes the outer
    // size, so the 90 pixels also cover the frame and title bar.
    RECT window{};
    ::GetWindowRect(GetSafeHwnd(), &window);
    ::SetWindowPos(GetSafeHwnd(), nullptr, 0, 0, window.right - window.left,
                   checkBox.rcNormalPosition.top + kHeightBelowLastRow,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

} // namespace window
