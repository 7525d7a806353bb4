// The printer slot rows of the real dialog: enabling, saved properties, Setting, printer choice, memo, Enter.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/message_box.h"
#include "platform/text.h"
#include "testing/fake_printing.h"
#include "window/resource.h"
#include "window/slot_table.h"
#include "window/tests/main_dialog_fixture.h"

namespace window_tests {
namespace {

using ::testing::ElementsAre;

// The style word the refusal boxes are recorded with: error icon, task-modal and topmost, with no
// owner-dependent bits.
constexpr UINT kRefusalStyle = MB_ICONERROR | MB_TASKMODAL | MB_TOPMOST;

// Slots 1 and 2 enabled with printers, the others without; PDF output as given.
class PrinterSlotsTest : public MainDialogTest {
protected:
    // Writes the settings file before open(), because the dialog reads it only at start. Slots 3
    // to 10 are written as unavailable, so slots 1 and 2 are the only active printers. pdfOn
    // decides, as the tests below show, whether the last active printer may be switched off.
    void prepareTwoPrinters(bool pdfOn) {
        writeSetting("Print Group", "Current Selected", "Default");
        writeSetting("Printers", "Printer1", "Tnd-A");
        writeSetting("Printers", "Available1", "1");
        writeSetting("Printers", "Printer2", "Tnd-B");
        writeSetting("Printers", "Available2", "1");
        for (int slot = 3; slot <= 10; ++slot) {
            writeSetting("Printers", "Available" + std::to_string(slot), "0");
        }
        writeSetting("PDF File", "yes", pdfOn ? "1" : "0");
    }

    // A device mode as a driver of the scripted spooler gives it, for that printer.
    static std::string deviceModeFor(const std::string& printer, short copies) {
        // A4, portrait, the given copy count and the scripted spooler's driver-extra size. The
        // bytes are moved into a std::string so that writeFile can store them and readFile results
        // can be compared byte for byte.
        const std::vector<BYTE> bytes = testing_support::makeDevMode(
            printer, DMPAPER_A4, DMORIENT_PORTRAIT, copies, testing_support::ScriptedSpooler::kDriverExtra);
        return std::string(bytes.begin(), bytes.end());
    }
    // Reads the device name from the front of a saved device mode. It expects at least a whole
    // DEVMODEA in the bytes and stops at the first NUL of dmDeviceName.
    static std::string savedName(const std::string& bytes) {
        const auto* devMode = reinterpret_cast<const DEVMODEA*>(bytes.data());
        return reinterpret_cast<const char*>(devMode->dmDeviceName);
    }
    // Slot numbers run from 1 but the property files from 0, so slot 4's file is "_Prop3" in the
    // settings folder.
    [[nodiscard]] std::string savedFile(int slot) const {
        return settingsFolder() + "\\_Prop" + std::to_string(slot - 1);
    }
};

// Switching slot 2 off first leaves slot 1 as the only active printer. With PDF off, each click on
// slot 1 is refused with one box, and its check, list and file entry stay on. The second round
// shows the refusal is not a one-time event.
TEST_F(PrinterSlotsTest, TheLastActivePrinterCannotBeDisabledWhilePdfIsOff) {
    prepareTwoPrinters(false);
    open();
    click(IDC_SLOT2_ENABLE);
    EXPECT_FALSE(checked(IDC_SLOT2_ENABLE));
    EXPECT_EQ(setting("Printers", "Available2"), "0");

    for (int attempt = 0; attempt < 2; ++attempt) {
        click(IDC_SLOT1_ENABLE);
        const auto boxes = takeBoxes();
        // The attempt number is streamed so a failure names the round it came from.
        ASSERT_EQ(boxes.size(), 1u) << attempt;
        EXPECT_EQ(boxes[0].text, "Can not disable all printers");
        EXPECT_EQ(boxes[0].caption, "Tandora 3");
        EXPECT_EQ(boxes[0].style, kRefusalStyle);
        EXPECT_EQ(boxes[0].language, platform::kJapaneseButtons);
        // Refusals from the check box have no owner window; the printer-choice refusal below is
        // owned by the dialog.
        EXPECT_EQ(boxes[0].owner, nullptr);
        EXPECT_TRUE(checked(IDC_SLOT1_ENABLE));
        EXPECT_TRUE(enabled(IDC_SLOT1_PRINTER));
        EXPECT_EQ(setting("Printers", "Available1"), "1");
    }
}

// With PDF output on, both switches go off and are written. Switching a slot off keeps its printer
// name in the file.
TEST_F(PrinterSlotsTest, WithPdfOnEveryPrinterMayBeDisabled) {
    prepareTwoPrinters(true);
    open();
    click(IDC_SLOT2_ENABLE);
    click(IDC_SLOT1_ENABLE);
    EXPECT_FALSE(checked(IDC_SLOT1_ENABLE));
    EXPECT_EQ(setting("Printers", "Available1"), "0");
    EXPECT_EQ(setting("Printers", "Available2"), "0");
    EXPECT_EQ(setting("Printers", "Printer1"), "Tnd-A");
}

// Picking the empty entry in the only active slot counts as switching it off, so it is refused.
// The box here is owned by the dialog and has no icon bit. The list is put back to the saved
// Tnd-A, and the file is not touched.
TEST_F(PrinterSlotsTest, ChoosingTheEmptyEntryForTheOnlyActivePrinterIsRefusedAndReloads) {
    prepareTwoPrinters(true);
    open(Language::Japanese);
    click(IDC_SLOT2_ENABLE);
    choose(IDC_SLOT1_PRINTER, "");
    const auto boxes = takeBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, ansi("全てのプリンタを無効にはできません。"));
    EXPECT_EQ(boxes[0].owner, dialog->GetSafeHwnd());
    EXPECT_EQ(boxes[0].style, UINT(MB_TASKMODAL | MB_TOPMOST));
    EXPECT_EQ(boxes[0].language, platform::kJapaneseButtons);
    EXPECT_EQ(comboSelection(IDC_SLOT1_PRINTER), "Tnd-A");
    EXPECT_EQ(setting("Printers", "Printer1"), "Tnd-A");
}

// Slot 4 starts with saved properties for Tnd-A (prop4 = 1 and a _Prop3 file holding Tnd-A's
// device mode). Changing its printer first shows the notice box, then the new printer's property
// sheet.
TEST_F(PrinterSlotsTest, ChangingThePrinterOfASlotWithSavedPropertiesAsksForNewOnes) {
    prepareTwoPrinters(false);
    writeSetting("Printers", "Printer4", "Tnd-A");
    writeSetting("Printers", "Available4", "1");
    writeSetting("Printers", "prop4", "1");
    open();
    const std::string forA = deviceModeFor("Tnd-A", 7);
    testing_support::writeFile(savedFile(4), forA);

    // The scripted spooler's property sheet returns these answers in order; here the first sheet
    // is cancelled.
    spooler.sheetAnswers = {IDCANCEL};
    choose(IDC_SLOT4_PRINTER, "Tnd-B");
    auto boxes = takeBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Property has to be reset, when printer is changed.\nSetting dialog is open...");
    EXPECT_EQ(boxes[0].owner, dialog->GetSafeHwnd());
    // The sheet of the new printer, from its defaults: the saved file belongs to the old one.
    ASSERT_EQ(spooler.sheets.size(), 1u);
    EXPECT_EQ(spooler.sheets[0].printer, "Tnd-B");
    // Prompt and out-buffer without DM_IN_BUFFER: the sheet starts from the driver's defaults. A
    // cancelled sheet leaves the old file as it was, yet the new printer name is written and prop4
    // stays on.
    EXPECT_EQ(spooler.sheets[0].mode, DWORD(DM_IN_PROMPT | DM_OUT_BUFFER));
    EXPECT_EQ(testing_support::readFile(savedFile(4)), forA);
    EXPECT_EQ(setting("Printers", "Printer4"), "Tnd-B");
    EXPECT_EQ(setting("Printers", "prop4"), "1");

    choose(IDC_SLOT4_PRINTER, "Tnd-C");
    boxes = takeBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    // After the second change the saved file holds a device mode named for Tnd-C. openHandles at 0
    // shows every printer handle opened for the sheets was closed again.
    EXPECT_EQ(savedName(testing_support::readFile(savedFile(4))), "Tnd-C");
    EXPECT_EQ(spooler.openHandles, 0);
}

// One way the Setting button can fail: the slot, the name written for it, the UI language and the
// expected box text and caption. Text and caption are UTF-8 and are converted with ansi before the
// comparison.
struct SettingFailure {
    int slot;
    std::string printerInFile; // empty: the slot shows the empty entry
    Language language;
    std::string text;
    std::string caption;
};

class SettingFailureTest : public PrinterSlotsTest, public ::testing::WithParamInterface<SettingFailure> {};

// "Locked" is listed by the spooler but cannot be opened; "Removed" is not listed at all; an empty
// name leaves the slot on its empty entry. Each case gives a single MB_OK box through MessageBoxA
// with no owner. No sheet is shown and no printer handle is left open.
TEST_P(SettingFailureTest, SettingWithoutAnOpenablePrinterSaysWhy) {
    const SettingFailure& expected = GetParam();
    prepareTwoPrinters(false);
    spooler.printers->push_back("Locked");
    spooler.unopenable = {"Locked"};
    writeSetting("Printers", "Printer" + std::to_string(expected.slot), expected.printerInFile);
    writeSetting("Printers", "Available" + std::to_string(expected.slot), "1");
    writeSetting("Printers", "prop" + std::to_string(expected.slot), "1");
    open(expected.language);
    click(window::slotControls(expected.slot).setting);
    const auto boxes = takeBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].kind, testing_support::RecordedMessageBox::Kind::MessageBoxA);
    EXPECT_EQ(boxes[0].text, ansi(expected.text));
    EXPECT_EQ(boxes[0].caption, ansi(expected.caption));
    EXPECT_EQ(boxes[0].style, UINT(MB_OK));
    EXPECT_EQ(boxes[0].owner, nullptr);
    EXPECT_TRUE(spooler.sheets.empty());
    EXPECT_EQ(spooler.openHandles, 0);
}

// An empty or unlisted printer gives the not-selected text under the program's caption. An
// unopenable one shows its own name as the text and the open failure as the caption.
INSTANTIATE_TEST_SUITE_P(
    Failures, SettingFailureTest,
    ::testing::Values(
        SettingFailure{3, "", Language::English, "Printer is not selected.", "Tandora 3"},
        SettingFailure{3, "Removed", Language::Japanese, "プリンタが指定されていません。", "タンドラ ３"},
        SettingFailure{3, "Locked", Language::Japanese, "Locked", "プリンタをオープンできません"},
        SettingFailure{4, "Locked", Language::Japanese, "Locked", "プリンタをオープンできません。"},
        SettingFailure{4, "Locked", Language::English, "Locked", "Can not open printer."}));

// The switches are cleared with BM_SETCHECK, which sends no click notification. The per-click
// refusal never runs, and the file still says slots 1 and 2 are available when Enter is pressed.
TEST_F(PrinterSlotsTest, EnterWithEverySlotClearedIsRefusedAfterThePrinterNames) {
    prepareTwoPrinters(false);
    writeSetting("Printers", "Printer5", "Removed");
    open();
    for (const auto& row : window::kSlotControls) {
        ::SendMessageW(item(row.enable), BM_SETCHECK, BST_UNCHECKED, 0);
    }
    // SetCurSel sends no selection-change notification either, so Tnd-C reaches the file only
    // through Enter. "Removed" is not in the list, so slot 5 shows the empty entry and Enter
    // writes an empty name for it.
    const framework::ComboBox second(item(IDC_SLOT2_PRINTER));
    second.SetCurSel(second.FindStringExact(-1, "Tnd-C"));
    ::SendMessageW(dialog->GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    const auto boxes = takeBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Can not diable all printers");
    EXPECT_EQ(boxes[0].style, kRefusalStyle);
    EXPECT_EQ(boxes[0].language, platform::kJapaneseButtons);
    // The printer names are written before the refusal; the switches keep what the file held.
    EXPECT_EQ(setting("Printers", "Printer2"), "Tnd-C");
    EXPECT_EQ(setting("Printers", "Printer5"), "");
    EXPECT_EQ(setting("Printers", "Available1"), "1");
}

// Index 0 of each printer list is the empty entry, so neither active slot has a printer when Enter
// is pressed. Printer1 is written empty before the refusal. Available2 keeps the file's "1"
// because the unchecked switch was set without a click.
TEST_F(PrinterSlotsTest, EnterWithoutAnyPrinterChosenIsRefused) {
    prepareTwoPrinters(false);
    open(Language::Japanese);
    for (const int list : {IDC_SLOT1_PRINTER, IDC_SLOT2_PRINTER}) {
        ::SendMessageW(item(list), CB_SETCURSEL, 0, 0);
    }
    ::SendMessageW(item(IDC_SLOT2_ENABLE), BM_SETCHECK, BST_UNCHECKED, 0);
    ::SendMessageW(dialog->GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    const auto boxes = takeBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, ansi("プリンタを最低1つ選択してください。"));
    EXPECT_EQ(setting("Printers", "Printer1"), "");
    EXPECT_EQ(setting("Printers", "Available2"), "1");
}

// Leaving the memo writes all 300 characters. Enter writes it cut to 254 bytes and still leaves
// the slot available.
TEST_F(PrinterSlotsTest, AMemoIsWrittenWholeOnLeavingAndCutOnEnter) {
    prepareTwoPrinters(false);
    open();
    const std::string memo(300, 'n');
    typeInto(IDC_SLOT2_MEMO, memo);
    leave(IDC_SLOT2_MEMO);
    EXPECT_EQ(setting("Memo", "Printer2"), memo);
    ::SendMessageW(dialog->GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    EXPECT_EQ(setting("Memo", "Printer2"), memo.substr(0, 254));
    EXPECT_EQ(setting("Printers", "Available2"), "1");
}

// Enter's cut of a memo never keeps half of a double-byte character (Wine's profile functions drop
// such a half themselves; Windows writes a wrong character for it).
TEST(CommittedMemo, IsCutToWholeCharactersOfTheCodePage) {
    // The two kana are four bytes in the ANSI code page, a lead and a trail byte each.
    const std::string kana = platform::ansi("メモ"); // two double-byte characters
    std::string longKana;
    // Four-byte steps until 300 bytes, so in longKana every lead byte sits at an even offset.
    while (longKana.size() < 300) {
        longKana += kana;
    }
    struct Case {
        std::string memo;
        UINT codePage;
        std::string written;
    };
    // The limit is 254 bytes, offsets 0 to 253. With "x" in front, lead bytes move to odd offsets:
    // 253 is a lead byte, so the cut keeps 253 bytes ("x" plus 252). Plain longKana has a trail
    // byte at 253 and keeps all 254. 253 'n' puts a lead byte at 253, so the kana is dropped. 252
    // 'n' puts a whole character at 252-253, which is kept. Code page 1252 has no lead bytes, so
    // the cut falls at 254 bytes.
    const std::vector<Case> cases = {
        // Byte 254 would be the first half of a character: the cut stops before it.
        {std::string("x").append(longKana), 932, std::string("x").append(longKana, 0, 252)},
        {longKana, 932, longKana.substr(0, 254)},
        {std::string(253, 'n').append(kana), 932, std::string(253, 'n')},
        {std::string(252, 'n').append(kana), 932, std::string(252, 'n').append(kana, 0, 2)},
        {std::string(300, 'n'), 932, std::string(254, 'n')},
        // A single-byte code page cuts at the 254th byte.
        {std::string("x").append(longKana), 1252, std::string("x").append(longKana, 0, 253)},
    };
    // The memo's size and the code page are streamed so a failing case can be told apart.
    for (const Case& c : cases) {
        EXPECT_EQ(window::committedMemo(c.memo, c.codePage), c.written)
            << c.memo.size() << " in " << c.codePage;
    }
}

// Unchecking slot 2 greys its list, properties box, Setting and memo, and zeroes the enabled field
// of slotTable entry 1, the table being indexed from 0. Checking it again restores all but
// Setting, which follows the properties box. Switching the slot off and on keeps Setting enabled
// while properties are on. Clearing the box greys Setting and writes prop2 = 0.
TEST_F(PrinterSlotsTest, ARowsControlsFollowItsSwitches) {
    prepareTwoPrinters(false);
    open();
    // Disabled: only the numbered check box stays usable.
    click(IDC_SLOT2_ENABLE);
    for (const int id : {IDC_SLOT2_PRINTER, IDC_SLOT2_PROP, IDC_SLOT2_SETTING, IDC_SLOT2_MEMO}) {
        EXPECT_FALSE(enabled(id)) << id;
    }
    EXPECT_EQ(dialog->slotTable()[1].enabled, 0);
    // Enabled again: list, box and memo, and Setting only with saved properties on.
    click(IDC_SLOT2_ENABLE);
    EXPECT_TRUE(checked(IDC_SLOT2_ENABLE));
    for (const int id : {IDC_SLOT2_PRINTER, IDC_SLOT2_PROP, IDC_SLOT2_MEMO}) {
        EXPECT_TRUE(enabled(id)) << id;
    }
    EXPECT_FALSE(enabled(IDC_SLOT2_SETTING));
    EXPECT_EQ(setting("Printers", "Available2"), "1");

    click(IDC_SLOT2_PROP);
    EXPECT_TRUE(enabled(IDC_SLOT2_SETTING));
    EXPECT_EQ(setting("Printers", "prop2"), "1");
    click(IDC_SLOT2_ENABLE);
    click(IDC_SLOT2_ENABLE);
    EXPECT_TRUE(enabled(IDC_SLOT2_SETTING));
    click(IDC_SLOT2_PROP);
    EXPECT_FALSE(enabled(IDC_SLOT2_SETTING));
    EXPECT_EQ(setting("Printers", "prop2"), "0");
}

// Before the choice, slot 4's row is hidden. Choosing a printer in slot 3 writes the name and
// stores it in slotTable entry 2. It also makes 3 the last used slot and shows the next row, slot
// 4, but not slot 5. No sheet opens, since this slot has no saved properties.
TEST_F(PrinterSlotsTest, AChosenPrinterIsKeptAndOffersTheNextRow) {
    prepareTwoPrinters(false);
    open();
    ASSERT_FALSE(visible(IDC_SLOT4_ENABLE));
    choose(IDC_SLOT3_PRINTER, "Tnd-C");
    EXPECT_EQ(setting("Printers", "Printer3"), "Tnd-C");
    EXPECT_EQ(dialog->slotTable()[2].printerName, "Tnd-C");
    EXPECT_EQ(dialog->lastUsedSlot(), 3);
    EXPECT_TRUE(visible(IDC_SLOT4_ENABLE));
    EXPECT_FALSE(visible(IDC_SLOT5_ENABLE));
    EXPECT_TRUE(spooler.sheets.empty());
}

// 21 + 96 + 9 = 126 bytes; the asserts pin the name between 80 and 127 bytes. The whole name
// reaches both the file and the slot table.
TEST_F(PrinterSlotsTest, ALongPrinterNameIsTakenOverWhole) {
    const std::string longName = "Accounting floor 3 - " + std::string(96, 'x') + " (copy 2)";
    ASSERT_LE(longName.size(), 127u);
    ASSERT_GE(longName.size(), 80u);
    prepareTwoPrinters(false);
    spooler.printers->push_back(longName);
    open();
    choose(IDC_SLOT3_PRINTER, longName);
    EXPECT_EQ(setting("Printers", "Printer3"), longName);
    EXPECT_EQ(dialog->slotTable()[2].printerName, longName);
    // Reloading finds it again by its whole name.
    EXPECT_TRUE(dialog->ReloadSettings());
    EXPECT_EQ(comboSelection(IDC_SLOT3_PRINTER), longName);
}

// The settings folder is removed from the shell after open(), so counting cannot find the file. It
// returns 1 and shows two boxes in order: the folder failure, then the file-path failure with an
// error icon.
TEST_F(PrinterSlotsTest, CountingWithoutTheSettingsFileCountsOne) {
    prepareTwoPrinters(false);
    open();
    shell.folders.erase(CSIDL_APPDATA);
    EXPECT_EQ(dialog->CountActivePrinters(), 1);
    const auto boxes = takeBoxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, "Can not get Application data path");
    EXPECT_EQ(boxes[1].text, "Can not ger AppIni file path.");
    EXPECT_EQ(boxes[1].style, UINT(MB_ICONERROR));
    EXPECT_EQ(boxes[1].language, platform::kJapaneseButtons);
}

} // namespace
} // namespace window_tests
