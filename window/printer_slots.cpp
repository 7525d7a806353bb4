// The ten printer slot rows: enabling, saved properties, Setting, printer choice, memo, and CommitSlots.
#include "window/main_dialog.h"

#include "platform/message_box.h"
#include "settings/locations.h"
#include "settings/profile.h"
#include "settings/saved_properties_writer.h"

namespace window {

namespace {

constexpr char kNoAppIniPath[] = "Can not ger AppIni file path.";
constexpr platform::Bilingual kAllSlotsDisabledOnCommit{"プリンタを全て無効にできません。",
                                                        "Can not diable all printers"};
constexpr platform::Bilingual kNoPrinterChosen{"プリンタを最低1つ選択してください。",
                                               "Select one printer at least"};
constexpr platform::Bilingual kLastPrinterDisabled{"プリンタを全て無効にできません。",
                                                   "Can not disable all printers"};
constexpr platform::Bilingual kLastPrinterRemoved{"全てのプリンタを無効にはできません。",
                                                  "Can not disable all printers."};
constexpr platform::Bilingual kPropertiesToReset{
    "プロパティが有効になっていますのでプリンタを変更した場合はプロパティの再設定が必要です。\n\n設定ダイアロ"
    "グを表示します...",
    "Property has to be reset, when printer is changed.\nSetting dialog is open..."};
constexpr platform::Bilingual kNoPrinterSelected{"プリンタが指定されていません。",
                                                 "Printer is not selected."};
constexpr platform::Bilingual kCannotOpenPrinter{"プリンタをオープンできません", "Can not open printer."};
// Slot 4 has always shown its caption with a full stop.
constexpr platform::Bilingual kCannotOpenPrinterSlot4{"プリンタをオープンできません。",
                                                      "Can not open printer."};

// Refusals carry the error icon and notices carry none; both stay task-modal and topmost like the
// group messages.
constexpr UINT kRefusalStyle = MB_ICONERROR | MB_TASKMODAL | MB_TOPMOST;
constexpr UINT kNoticeStyle = MB_TASKMODAL | MB_TOPMOST;

// The same key names a slot's printer in the printers section and its memo in the memo section.
std::string printerKey(int slot) {
    return settings::slotKey(settings::key::kPrinter, slot);
}

} // namespace

// Each row's five controls are bound with the slot number captured by value, so one handler of
// each kind serves all ten rows.
void CTndMain_UIDlg::mapPrinterSlots() {
    for (const SlotControls& row : kSlotControls) {
        const int slot = row.slot;
        messageMap().onCommand(row.enable, BN_CLICKED, [this, slot] { OnToggleSlot(slot); });
        messageMap().onCommand(row.prop, BN_CLICKED, [this, slot] { OnSlotPropertiesSwitch(slot); });
        messageMap().onCommand(row.setting, BN_CLICKED, [this, slot] { EditSlotProperties(slot); });
        messageMap().onCommand(row.printer, CBN_SELCHANGE, [this, slot] { OnSlotPrinterChange(slot); });
        messageMap().onCommand(row.memo, EN_KILLFOCUS, [this, slot] { OnSlotMemo(slot); });
    }
}

// Enter: the dialog has no OK button and stays open.
void CTndMain_UIDlg::OnOK() {
    CommitSlots();
}

// The settings file is located anew here rather than taken from settingsFile_.
int CTndMain_UIDlg::CountActivePrinters() {
    const auto settingsFile =
        settings::settingsFilePath({services_.shell, services_.ui, language_, settings::Program::Window});
    if (!settingsFile) {
        showBox(nullptr, kNoAppIniPath, MB_ICONERROR, platform::kJapaneseButtons);
        // When the path cannot be found, 1 is returned, so the callers treat the slot as the last
        // active printer.
        return 1;
    }
    int count = 0;
    for (int slot = 1; slot <= settings::kSlotCount; ++slot) {
        const int available =
            settings::readInt(*settingsFile, settings::section::kPrinters,
                              settings::slotKey(settings::key::kAvailable, slot).c_str(), 0);
        // A slot counts only when it is enabled and names a printer. The stored value itself is
        // added: Available=1 on two slots with printers gives 2.
        if (available != 0 && !settings::readString(*settingsFile, settings::section::kPrinters,
                                                    printerKey(slot).c_str(), "", settings::kPrinterNameLimit)
                                   .empty()) {
            count += available;
        }
    }
    return count;
}

void CTndMain_UIDlg::CommitSlots() {
    using namespace settings;
    // Printer names are written before the checks below, so a chosen printer is kept even when the
    // commit is refused; the enable, properties and memo states are written only after the checks
    // pass.
    bool anyPrinter = false;
    for (const SlotControls& row : kSlotControls) {
        // A list with no selection writes an empty printer name.
        const std::string printer = framework::ComboBox(GetDlgItem(row.printer)).selectedText().value_or("");
        anyPrinter = anyPrinter || !printer.empty();
        (void)writeString(settingsFile_, section::kPrinters, printerKey(row.slot).c_str(), printer);
    }
    bool anyEnabled = false;
    for (const SlotControls& row : kSlotControls) {
        anyEnabled = anyEnabled || framework::Button(GetDlgItem(row.enable)).isChecked();
    }
    const bool pdfChecked = m_PdfOn.isChecked();
    // With PDF output on, the window may have no enabled slot and no printer.
    if (!anyEnabled && !pdfChecked) {
        showBox(nullptr, text(kAllSlotsDisabledOnCommit), kRefusalStyle, platform::kJapaneseButtons);
        return;
    }
    if (!anyPrinter && !pdfChecked) {
        showBox(nullptr, text(kNoPrinterChosen), kRefusalStyle, platform::kJapaneseButtons);
        return;
    }
    for (const SlotControls& row : kSlotControls) {
        (void)writeString(settingsFile_, section::kPrinters, slotKey(key::kAvailable, row.slot).c_str(),
                          framework::Button(GetDlgItem(row.enable)).isChecked() ? kOn : kOff);
    }
    for (const SlotControls& row : kSlotControls) {
        (void)writeString(settingsFile_, section::kPrinters, slotKey(key::kProp, row.slot).c_str(),
                          framework::Button(GetDlgItem(row.prop)).isChecked() ? kOn : kOff);
    }
    for (const SlotControls& row : kSlotControls) {
        const std::string memo = committedMemo(framework::Control(GetDlgItem(row.memo)).textAnsi(), CP_ACP);
        (void)writeString(settingsFile_, section::kMemo, printerKey(row.slot).c_str(), memo);
    }
}

// Properties and memo follow the row's state. Setting is disabled with the row, but when the row
// is enabled it turns on only if properties is checked; otherwise it keeps its current state.
void CTndMain_UIDlg::enableSlotRow(int slot, bool enabled) {
    const SlotControls& row = slotControls(slot);
    framework::Control(GetDlgItem(row.prop)).EnableWindow(enabled);
    framework::Control(GetDlgItem(row.memo)).EnableWindow(enabled);
    if (!enabled) {
        framework::Control(GetDlgItem(row.setting)).EnableWindow(false);
    } else if (framework::Button(GetDlgItem(row.prop)).isChecked()) {
        framework::Control(GetDlgItem(row.setting)).EnableWindow(true);
    }
}

// The check box has already changed its mark; the slot table decides what the mark becomes.
void CTndMain_UIDlg::OnToggleSlot(int slot) {
    const SlotControls& row = slotControls(slot);
    const framework::Button enable(GetDlgItem(row.enable));
    const framework::ComboBox list(GetDlgItem(row.printer));
    SlotEntry& entry = slotEntry(slots_, slot);
    // For example, an enabled entry is unchecked. If that slot is the only counted printer, names
    // a printer and PDF is off, the mark is put back and nothing else changes.
    if (entry.enabled != 0) {
        enable.SetCheck(BST_UNCHECKED);
        // CountActivePrinters reads the file, which still holds this slot as enabled because
        // CommitSlots has not run yet.
        if (CountActivePrinters() == 1 && !entry.printerName.empty() && pdfOn_ == 0) {
            showBox(nullptr, text(kLastPrinterDisabled), kRefusalStyle, platform::kJapaneseButtons);
            enable.SetCheck(BST_CHECKED);
            return;
        }
        entry.enabled = 0;
        list.EnableWindow(false);
    } else {
        entry.enabled = 1;
        enable.SetCheck(BST_CHECKED);
        list.EnableWindow(true);
    }
    // The row follows the box's final mark, which may have been put back by the refusal above.
    enableSlotRow(slot, enable.isChecked());
    CommitSlots();
}

void CTndMain_UIDlg::OnSlotPropertiesSwitch(int slot) {
    const SlotControls& row = slotControls(slot);
    // The value comes from the file, which still holds the mark from before the click. Saved 0
    // enables Setting whatever the box shows; saved 1 enables it only while the box is checked.
    // CommitSlots then records the new mark.
    const int saved = settings::readInt(settingsFile_, settings::section::kPrinters,
                                        settings::slotKey(settings::key::kProp, slot).c_str(), 0);
    framework::Control(GetDlgItem(row.setting))
        .EnableWindow(saved == 0 || framework::Button(GetDlgItem(row.prop)).isChecked());
    CommitSlots();
}

void CTndMain_UIDlg::EditSlotProperties(int slot) {
    const auto printer = framework::ComboBox(GetDlgItem(slotControls(slot).printer)).selectedText();
    if (!printer) {
        services_.ui.MessageBoxA(nullptr, text(kNoPrinterSelected).c_str(), caption_.c_str(), MB_OK);
        return;
    }
    platform::ScopedPrinter handle = platform::openPrinter(services_.spooler, printer->c_str());
    if (!handle) {
        // A failed open of an empty name is shown as no printer selected. Any other failure shows
        // the printer's name as the text, with the slot's caption.
        if (printer->empty()) {
            services_.ui.MessageBoxA(nullptr, text(kNoPrinterSelected).c_str(), caption_.c_str(), MB_OK);
        } else {
            const std::string caption = text(slot == 4 ? kCannotOpenPrinterSlot4 : kCannotOpenPrinter);
            services_.ui.MessageBoxA(nullptr, printer->c_str(), caption.c_str(), MB_OK);
        }
        return;
    }
    (void)settings::writeSavedProperties(
        {services_.shell, services_.ui, language_, settings::Program::Window}, services_.spooler,
        services_.system, GetSafeHwnd(), std::move(handle), *printer, slot);
}

// The lists hold no printer whose name the settings file could not keep whole, so the chosen name is
// taken over as it is.
void CTndMain_UIDlg::OnSlotPrinterChange(int slot) {
    const SlotControls& row = slotControls(slot);
    const auto chosen = framework::ComboBox(GetDlgItem(row.printer)).selectedText();
    if (!chosen) {
        return;
    }
    SlotEntry& entry = slotEntry(slots_, slot);
    // Choosing the same printer again changes nothing and commits nothing.
    if (*chosen == entry.printerName) {
        return;
    }
    // The file still holds the old printer, because CommitSlots has not run, so ReloadSettings
    // puts the list back to it.
    if (chosen->empty() && CountActivePrinters() == 1) {
        showBox(GetSafeHwnd(), text(kLastPrinterRemoved), kNoticeStyle, platform::kJapaneseButtons);
        (void)ReloadSettings();
        return;
    }
    // The properties dialog opens for the new printer before its name is stored, and the dialog's
    // outcome does not stop the change.
    if (!chosen->empty() && framework::Button(GetDlgItem(row.prop)).isChecked()) {
        showBox(GetSafeHwnd(), text(kPropertiesToReset), kNoticeStyle, platform::kJapaneseButtons);
        EditSlotProperties(slot);
    }
    entry.printerName = *chosen;
    // The last used slot is worked out again from the updated slot table, and the rows are
    // arranged to match it.
    lastUsedSlot_ = window::lastUsedSlot(slots_, lastUsedSlot_);
    ArrangeRows(lastUsedSlot_);
    CommitSlots();
}

// The memo is written as it stands when focus leaves; CommitSlots passes it through committedMemo
// first.
void CTndMain_UIDlg::OnSlotMemo(int slot) {
    (void)settings::writeString(settingsFile_, settings::section::kMemo, printerKey(slot).c_str(),
                                framework::Control(GetDlgItem(slotControls(slot).memo)).textAnsi());
}

} // namespace window
