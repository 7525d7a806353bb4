// ReloadSettings and ArrangeRows: the settings file brought onto the real dialog's rows and group list.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "window/resource.h"
#include "window/slot_table.h"
#include "window/tests/main_dialog_fixture.h"

namespace window_tests {
namespace {

using ::testing::UnorderedElementsAre;

using LoaderTest = MainDialogTest;

// The fixture makes Tnd-A the default printer, so a first start writes it into slot 1 and the
// group "Default" into the file; lastUsed becomes 1.
TEST_F(LoaderTest, AFirstStartPutsTheDefaultPrinterIntoSlotOne) {
    open();
    EXPECT_EQ(setting("Printers", "Printer1"), "Tnd-A");
    EXPECT_EQ(setting("Printers", "Available1"), "1");
    EXPECT_EQ(setting("Print Group", "Current Selected"), "Default");
    EXPECT_EQ(comboSelection(IDC_SLOT1_PRINTER), "Tnd-A");
    EXPECT_EQ(dialog->lastUsedSlot(), 1);
    // Keys that are missing show their slots enabled, with an empty entry chosen.
    for (const auto& row : window::kSlotControls) {
        EXPECT_TRUE(checked(row.enable)) << row.slot;
        EXPECT_TRUE(enabled(row.printer)) << row.slot;
        EXPECT_FALSE(checked(row.prop)) << row.slot;
        EXPECT_FALSE(enabled(row.setting)) << row.slot;
    }
    EXPECT_EQ(comboSelection(IDC_SLOT2_PRINTER), "");
    // Only slot 1 gets an Available key written; the other slots show as enabled without one.
    EXPECT_EQ(setting("Printers", "Available2"), "<missing>");
}

// Two first starts: one with a default printer named "Tandora", one with no default printer.
// Neither writes slot 1 keys, but both still write the current group.
TEST_F(LoaderTest, AFirstStartLeavesSlotOneEmptyWithoutAUsableDefaultPrinter) {
    for (const std::optional<std::string>& defaultPrinter :
         {std::optional<std::string>("Tandora"), std::optional<std::string>()}) {
        // Removing the settings folder makes each pass a fresh first start.
        testing_support::removeTree(settingsFolder());
        spooler.defaultPrinter = defaultPrinter;
        open();
        EXPECT_EQ(setting("Printers", "Printer1"), "<missing>");
        EXPECT_EQ(setting("Printers", "Available1"), "<missing>");
        EXPECT_EQ(setting("Print Group", "Current Selected"), "Default");
        // With no slot naming a printer, the last used slot keeps its former value, which is 0
        // here.
        EXPECT_EQ(dialog->lastUsedSlot(), 0);
    }
}

TEST_F(LoaderTest, SlotsShowTheFileSwitchesAndMemos) {
    writeSetting("Print Group", "Current Selected", "Default");
    writeSetting("Printers", "Printer1", "Tnd-A");
    writeSetting("Printers", "Printer2", "Tnd-B");
    writeSetting("Printers", "Available2", "0");
    writeSetting("Printers", "prop2", "1");
    writeSetting("Printers", "Printer3", "Tnd-C");
    writeSetting("Printers", "Available3", "1");
    writeSetting("Printers", "prop3", "1");
    writeSetting("Memo", "Printer3", "third floor");
    // A 300-byte memo, longer than the 259 bytes the loader reads back.
    writeSetting("Memo", "Printer4", std::string(300, 'm'));
    open();
    // Slot 2: disabled; everything but its numbered check box is off, whatever its saved-properties key.
    EXPECT_FALSE(checked(IDC_SLOT2_ENABLE));
    EXPECT_TRUE(enabled(IDC_SLOT2_ENABLE));
    for (const int id : {IDC_SLOT2_PRINTER, IDC_SLOT2_PROP, IDC_SLOT2_SETTING, IDC_SLOT2_MEMO}) {
        EXPECT_FALSE(enabled(id)) << id;
    }
    // The saved property switch still shows as checked on the disabled row.
    EXPECT_TRUE(checked(IDC_SLOT2_PROP));
    // Slot 3: enabled with saved properties: its Setting button is offered.
    EXPECT_TRUE(checked(IDC_SLOT3_PROP));
    EXPECT_TRUE(enabled(IDC_SLOT3_SETTING));
    EXPECT_EQ(textOf(IDC_SLOT3_MEMO), "third floor");
    EXPECT_EQ(textOf(IDC_SLOT4_MEMO), std::string(259, 'm'));
    // Slot 4 has only a memo, and memos do not count toward the last used slot, so 3 stays the
    // last.
    EXPECT_EQ(dialog->lastUsedSlot(), 3);
    // The table is indexed by slot - 1, so index 1 is slot 2, which keeps its disabled state.
    EXPECT_EQ(dialog->slotTable()[1].printerName, "Tnd-B");
    EXPECT_EQ(dialog->slotTable()[1].enabled, 0);
}

// "office laser" matches the installed "Office Laser 2" by case-insensitive prefix, while "Gone"
// matches no entry.
TEST_F(LoaderTest, ASavedPrinterNoLongerInstalledShowsAPrefixMatchOrNothing) {
    spooler.printers = std::vector<std::string>{"Tnd-A", "Office Laser 2"};
    writeSetting("Print Group", "Current Selected", "Default");
    writeSetting("Printers", "Printer1", "Tnd-A");
    writeSetting("Printers", "Printer2", "office laser");
    writeSetting("Printers", "Printer3", "Gone");
    open();
    EXPECT_EQ(comboSelection(IDC_SLOT2_PRINTER), "Office Laser 2");
    EXPECT_EQ(comboSelection(IDC_SLOT3_PRINTER), "<none>");
    // The slot table keeps the name the file holds.
    EXPECT_EQ(dialog->slotTable()[2].printerName, "Gone");
}

// "NotAGroup" is a file, not a folder, so it must not become an entry; the saved "OFFICE" must
// select "Office" regardless of case.
TEST_F(LoaderTest, GroupFoldersBecomeEntriesAndTheCurrentOneIsSelected) {
    for (const char* group : {"Default", "Office", "home"}) {
        testing_support::createFolders(settingsFolder() + "\\" + group);
    }
    testing_support::writeFile(settingsFolder() + "\\NotAGroup", "file");
    writeSetting("Print Group", "Current Selected", "OFFICE");
    open();
    EXPECT_THAT(comboEntries(IDC_PRINT_GROUP), UnorderedElementsAre("Default", "Office", "home"));
    EXPECT_EQ(comboSelection(IDC_PRINT_GROUP), "Office");
    // Without group folders the default group alone is offered.
    for (const char* group : {"Default", "Office", "home"}) {
        testing_support::removeTree(settingsFolder() + "\\" + group);
    }
    // "Office" no longer has an entry, so the reload still succeeds but leaves the group list
    // unselected.
    writeSetting("Print Group", "Current Selected", "Office");
    EXPECT_TRUE(dialog->ReloadSettings());
    EXPECT_THAT(comboEntries(IDC_PRINT_GROUP), UnorderedElementsAre("Default"));
    EXPECT_EQ(comboSelection(IDC_PRINT_GROUP), "<none>");
}

// One layout case: the printer slot written, the rows expected hidden and the row the height is
// fitted to.
struct Arrangement {
    int lastUsed;
    std::vector<int> hiddenRows;
    int fittedRow; // 0: the template's size
};

class ArrangeRowsTest : public MainDialogTest, public ::testing::WithParamInterface<Arrangement> {};

// Reads the row's check box top in dialog client coordinates, the same value ArrangeRows measures.
int rowTop(HWND dialog, int slot) {
    WINDOWPLACEMENT placement{};
    placement.length = sizeof(placement);
    ::GetWindowPlacement(::GetDlgItem(dialog, window::slotControls(slot).enable), &placement);
    return placement.rcNormalPosition.top;
}

int windowHeight(HWND window) {
    RECT rect{};
    ::GetWindowRect(window, &rect);
    return rect.bottom - rect.top;
}

TEST_P(ArrangeRowsTest, OneEmptyRowStaysOfferedBelowTheLastUsedOne) {
    const Arrangement& expected = GetParam();
    // With no default printer, the first start writes nothing, and the single Printer<lastUsed>
    // key alone sets the last used slot.
    spooler.defaultPrinter = std::optional<std::string>();
    writeSetting("Print Group", "Current Selected", "Default");
    if (expected.lastUsed != 0) {
        writeSetting("Printers", "Printer" + std::to_string(expected.lastUsed), "Tnd-B");
    }
    open();
    ASSERT_EQ(dialog->lastUsedSlot(), expected.lastUsed);
    for (const auto& row : window::kSlotControls) {
        const bool hidden = std::find(expected.hiddenRows.begin(), expected.hiddenRows.end(), row.slot) !=
                            expected.hiddenRows.end();
        for (const int id : {row.enable, row.printer, row.prop, row.setting, row.memo}) {
            EXPECT_EQ(visible(id), !hidden) << "slot " << row.slot << " control " << id;
        }
    }
    const HWND window = dialog->GetSafeHwnd();
    if (expected.fittedRow != 0) {
        EXPECT_EQ(windowHeight(window), rowTop(window, expected.fittedRow) + 90);
    } else {
        // The template's size holds all ten rows.
        EXPECT_GT(windowHeight(window), rowTop(window, 10) + 90);
    }
}

// 0: no row hidden and the template's size. 3: row 5 hidden and fitted to row 4. 9 and 10: nothing
// hidden and fitted to row 10.
INSTANTIATE_TEST_SUITE_P(LastUsedSlots, ArrangeRowsTest,
                         ::testing::Values(Arrangement{0, {}, 0}, Arrangement{3, {5}, 4},
                                           Arrangement{9, {}, 10}, Arrangement{10, {}, 10}));

// The first open has lastUsed 1, so row 3 is hidden. After Printer6 is added, lastUsed is 6: row 3
// returns, row 8 hides, and the height fits row 7.
TEST_F(LoaderTest, ReloadingShowsHiddenRowsAgain) {
    writeSetting("Print Group", "Current Selected", "Default");
    writeSetting("Printers", "Printer1", "Tnd-A");
    open();
    ASSERT_FALSE(visible(IDC_SLOT3_ENABLE));
    writeSetting("Printers", "Printer6", "Tnd-C");
    EXPECT_TRUE(dialog->ReloadSettings());
    EXPECT_TRUE(visible(IDC_SLOT3_ENABLE));
    EXPECT_FALSE(visible(IDC_SLOT8_ENABLE));
    EXPECT_EQ(windowHeight(dialog->GetSafeHwnd()), rowTop(dialog->GetSafeHwnd(), 7) + 90);
}

} // namespace
} // namespace window_tests
