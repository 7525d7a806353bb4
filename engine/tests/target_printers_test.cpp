// The target printers of a job, loaded from the settings file's printer slots.
#include <gtest/gtest.h>

#include <windows.h>
#include <shlobj.h>

#include "engine/target_printers.h"
#include "engine_run.h"
#include "platform/text.h"

namespace {

class TargetPrintersTest : public engine_test::EngineRunFixture {
protected:
    // Each test starts without a settings file.
    TargetPrintersTest() { testing_support::removeTree(settingsFile()); }
    // Replaces the whole settings file with the given content.
    void write(const std::string& content) { testing_support::writeFile(settingsFile(), content); }
};

TEST_F(TargetPrintersTest, EnabledSlotsWithANameAreTargets) {
    write("[Printers]\r\n"
          "Available2=1\r\nPrinter2=Tnd-PDF-A\r\n"
          "Available3=1\r\nPrinter3=\r\n"            // enabled, but no printer chosen
          "Available4=0\r\nPrinter4=Tnd-PDF-B\r\n"   // a printer, but disabled
          "available5=1\r\nprinter5=Tnd-PDF-C\r\n"   // key names in another case
          "Available9=2\r\nPrinter9=Tnd-Margins\r\n" // any value but 0 is on, and counts once
          "Printer10=Not enabled either\r\n"
          "[PDF File]\r\nYes=1\r\n");
    const auto targets = engine::LoadTargetPrinters(context, settingsFile());
    // Slots 1 to 10 map to indexes 0 to 9. Values are kept as read, so slot 9 holds 2, and
    // lower-case key names are read too.
    EXPECT_EQ(targets.available, (std::array<int, 10>{0, 1, 1, 0, 1, 0, 0, 0, 2, 0}));
    // A name is kept only for an enabled slot: slot 4's disabled name and slot 10's name without a
    // switch give empty strings.
    EXPECT_EQ(targets.names, (std::array<std::string, 10>{"", "Tnd-PDF-A", "", "", "Tnd-PDF-C", "", "", "",
                                                          "Tnd-Margins", ""}));
    // Slots 2, 5 and 9 are enabled and named; slot 3 is enabled but has no name.
    EXPECT_EQ(targets.targetCount, 3);
    // Slots 2, 3, 5 and 9 are on, one each, giving 4, even though slot 9 holds 2 and slot 3 has no
    // name.
    EXPECT_EQ(targets.availableSum, 4);
    // Taken from Yes in the [PDF File] section.
    EXPECT_EQ(targets.pdfSwitch, 1);
}

TEST_F(TargetPrintersTest, MissingSettingsFileHasNoSlotAndNoPdf) {
    // Without a file, every count is 0 and the PDF switch is off.
    const auto targets = engine::LoadTargetPrinters(context, settingsFile());
    EXPECT_EQ(targets.availableSum, 0);
    EXPECT_EQ(targets.targetCount, 0);
    EXPECT_EQ(targets.pdfSwitch, 0);
}

TEST_F(TargetPrintersTest, PrinterNamesLongerThan127CharactersKeepTheir128th) {
    // Playback refuses such a name rather than open the printer its first 127 characters may name.
    const std::string name(140, 'p');
    write("[Printers]\r\nAvailable1=1\r\nPrinter1=" + name +
          "\r\nAvailable2=1\r\nPrinter2=" + name.substr(0, 127) + "\r\n");
    const auto targets = engine::LoadTargetPrinters(context, settingsFile());
    // 140 characters are kept as their first 128, so the stored name is longer than 127 exactly
    // when the setting was.
    EXPECT_EQ(targets.names[0], name.substr(0, 128));
    // A name of exactly 127 characters stays whole.
    EXPECT_EQ(targets.names[1], name.substr(0, 127));
}

TEST_F(TargetPrintersTest, SwitchesCountAsOnOrOffWhateverTheirValues) {
    write("[Printers]\r\nAvailable1=-1\r\nPrinter1=A\r\nAvailable2=1\r\nPrinter2=B\r\n"
          "Available3=2147483647\r\nPrinter3=C\r\n");
    const auto targets = engine::LoadTargetPrinters(context, settingsFile());
    // -1, 1 and 2147483647 each count as on, once each, so 3 slots give a sum of 3.
    EXPECT_EQ(targets.availableSum, 3);
    EXPECT_EQ(targets.targetCount, 3);
}

TEST_F(TargetPrintersTest, RecountReadsTheSettingsFileAgain) {
    write("[Printers]\r\nAvailable1=1\r\nPrinter1=A\r\nAvailable7=1\r\nPrinter7=B\r\n");
    // Each call reads the file anew: 2 before the rewrite, 0 after it, with no boxes.
    EXPECT_EQ(engine::CountTargetPrinters(context), 2);
    write("[Printers]\r\nAvailable1=0\r\nPrinter1=A\r\n");
    EXPECT_EQ(engine::CountTargetPrinters(context), 0);
    EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(TargetPrintersTest, RecountWithoutSettingsPathKeepsThePageFiles) {
    shell.folders.erase(CSIDL_APPDATA);
    // Without the settings path, the recount returns 1, which keeps the page files.
    EXPECT_EQ(engine::CountTargetPrinters(context), 1);
    ASSERT_EQ(ui.boxes.size(), 2u); // the settings lookup's own box, then the recount's
    const auto& box = ui.boxes[1];
    EXPECT_EQ(box.text, "Can not ger AppIni file path.");
    EXPECT_EQ(box.caption, platform::ansi("タンドラ 3"));
    EXPECT_EQ(box.style, UINT(MB_ICONERROR));
    EXPECT_EQ(box.language, 0x0011);
}

} // namespace
