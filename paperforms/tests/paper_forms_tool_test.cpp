// The paper forms tool against the recording spooler: forms, missing printer, report, default paper.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "paperforms/paper_forms_tool.h"
#include "testing/recording_spooler.h"
#include "testing/recording_user_interface.h"

namespace {

using testing_support::RecordedMessageBox;

// One form the tool must add: its name as raw bytes and its size in thousandths of a millimetre,
// as FORM_INFO_1 gives it, so 100000 by 148000 is a 100 by 148 mm sheet.
struct ExpectedForm {
    const char* bytes; // code page 932
    LONG width;
    LONG height;
};

// The names spelled out byte by byte, so that no conversion of the sources can hide a fault.
const std::vector<ExpectedForm> kExpectedForms = {
    {"\x82\xCD\x82\xAA\x82\xAB ", 100000, 148000}, // はがき + blank
    {"\x92\xB7\x8C`3\x8D\x86", 120000, 235000},    // 長形3号
    {"\x92\xB7\x8C`4\x8D\x86", 90000, 205000},     // 長形4号
    {"\x97m\x8C`4\x8D\x86", 105000, 235000},       // 洋形4号
    {"\x97m\x8C`6\x8D\x86 ", 98000, 190000},       // 洋形6号 + blank
    {"L\x94\xBB ", 89000, 127000},                 // L判 + blank
    {"2L\x94\xBB ", 127000, 178000},               // 2L判 + blank
    {"\x83J\x81[\x83h ", 54000, 86000},            // カード + blank
    {"A3\xC9\xCB\xDE", 329000, 483000},            // A3 and half-width ﾉﾋﾞ
    {"B5 ", 182000, 257000},
    {"B4 ", 257000, 364000},
};

// The message text as the exact bytes MessageBoxA must receive; the recording interface keeps them
// unconverted.
const char kMissingPrinterText[] =
    "\x89\xBC\x91z\x83v\x83\x8A\x83\x93\x83^\x82\xAA\x8C\xA9\x82\xC2\x82\xA9\x82"
    "\xE8\x82\xDC\x82\xB9\x82\xF1\x81"
    "B"; // 仮想プリンタが見つかりません。

// Each test gets a fresh recording spooler and interface; `report` collects what every run in the
// test appends.
class PaperFormsTool : public ::testing::Test {
protected:
    testing_support::RecordingSpooler spooler;
    testing_support::RecordingUserInterface ui;
    std::string report;

    void run() { paperforms::runPaperFormsTool(spooler, ui, report); }

    // Runs after every test, failed ones included, so any path that leaks a printer handle shows
    // up.
    void TearDown() override { EXPECT_EQ(spooler.openHandles(), 0) << "a printer handle stayed open"; }
};

// One AddFormA per table entry, in table order, at level 1 with FORM_USER and an imageable area
// that covers the whole sheet.
TEST_F(PaperFormsTool, AddsTheElevenFormsInOrderWithTheirExactNamesAndSizes) {
    spooler.addPrinter("Corvallo");
    run();

    // ASSERT rather than EXPECT, so the loop below never indexes past the recorded forms.
    ASSERT_EQ(spooler.addedForms.size(), kExpectedForms.size());
    for (size_t i = 0; i < kExpectedForms.size(); ++i) {
        SCOPED_TRACE("form " + std::to_string(i + 1));
        const auto& added = spooler.addedForms[i];
        const auto& expected = kExpectedForms[i];
        EXPECT_EQ(added.printer, "Corvallo");
        EXPECT_EQ(added.level, 1u);
        EXPECT_EQ(added.flags, static_cast<DWORD>(FORM_USER));
        // The std::string stops at the first zero byte, so the trailing blanks in the expected
        // names are compared too.
        EXPECT_EQ(added.name, std::string(expected.bytes));
        EXPECT_EQ(added.size.cx, expected.width);
        EXPECT_EQ(added.size.cy, expected.height);
        EXPECT_EQ(added.imageableArea.left, 0);
        EXPECT_EQ(added.imageableArea.top, 0);
        EXPECT_EQ(added.imageableArea.right, expected.width);
        EXPECT_EQ(added.imageableArea.bottom, expected.height);
    }
    EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(PaperFormsTool, FormsGoThroughTheFirstHandleWhichClosesLast) {
    spooler.addPrinter("Corvallo");
    run();

    // Open for the forms, open and close for the report, open and close for the default paper,
    // then the first handle closes.
    const std::vector<std::string>& calls = spooler.calls;
    ASSERT_FALSE(calls.empty());
    // The first open is a plain one, without administration rights, and the last close is its own.
    EXPECT_EQ(calls.front(), "OpenPrinterA Corvallo");
    EXPECT_EQ(calls.back(), "ClosePrinter");
    // Two plain opens (the run's and the report's), one for administration (the default paper) and
    // three closes: one for each open.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "OpenPrinterA Corvallo"), 2);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "OpenPrinterA Corvallo administer"), 1);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "ClosePrinter"), 3);
    // Calls 1 to 11 are the forms, so they go through the first handle before the report or the
    // default paper opens anything.
    for (size_t i = 1; i <= kExpectedForms.size(); ++i) {
        EXPECT_EQ(calls[i], "AddFormA");
    }
}

TEST_F(PaperFormsTool, MissingPrinterShowsTheOnlyMessageAndAddsNothing) {
    // Only "Tandora" exists, so opening "Corvallo" fails.
    spooler.addPrinter("Tandora"); // another printer must not receive the forms either
    run();

    ASSERT_EQ(ui.boxes.size(), 1u);
    const RecordedMessageBox& box = ui.boxes[0];
    EXPECT_EQ(box.kind, RecordedMessageBox::Kind::MessageBoxA);
    EXPECT_EQ(box.owner, nullptr);
    EXPECT_EQ(box.text, kMissingPrinterText);
    EXPECT_EQ(box.caption, "Formalto.exe");
    EXPECT_EQ(box.style, static_cast<UINT>(MB_OK));
    EXPECT_TRUE(spooler.addedForms.empty());
    EXPECT_TRUE(spooler.setPrinterCalls.empty());
    // The failed open is the only call: nothing is closed, because no handle was ever opened.
    EXPECT_EQ(spooler.calls, std::vector<std::string>{"OpenPrinterA Corvallo"});
    EXPECT_TRUE(report.empty());
}

// Both runs use the same spooler, so the second one finds all eleven forms already there.
TEST_F(PaperFormsTool, SecondRunTriesEveryFormAgainAndSetsA4Again) {
    spooler.addPrinter("Corvallo");
    run();
    run();

    // The spooler refuses the existing forms the second time; the tool goes on regardless.
    ASSERT_EQ(spooler.addedForms.size(), 2 * kExpectedForms.size());
    for (size_t i = 0; i < kExpectedForms.size(); ++i) {
        // The first run adds each form; the second run tries each one again and is refused, in the
        // same order.
        EXPECT_TRUE(spooler.addedForms[i].result);
        EXPECT_FALSE(spooler.addedForms[kExpectedForms.size() + i].result);
        EXPECT_EQ(spooler.addedForms[kExpectedForms.size() + i].name, kExpectedForms[i].bytes);
    }
    // The printer still holds eleven forms, with no duplicates.
    EXPECT_EQ(spooler.printers[0].forms.size(), kExpectedForms.size());
    ASSERT_EQ(spooler.setPrinterCalls.size(), 2u);
    EXPECT_EQ(spooler.setPrinterCalls[1].devMode->dmPaperSize, DMPAPER_A4);
    EXPECT_TRUE(ui.boxes.empty());
}

// The device mode handed to SetPrinter level 2, for device modes that differ in what they held.
struct DefaultPaperCase {
    // `fields` seeds dmFields and `formName` seeds dmFormName before the run; `label` names the
    // test instance.
    const char* label;
    DWORD fields;
    const char* formName;
};

// Derives from PaperFormsTool, so every parameter case also gets the open-handle check in
// TearDown.
class DefaultPaper : public PaperFormsTool, public ::testing::WithParamInterface<DefaultPaperCase> {};

TEST_P(DefaultPaper, SetPrinterCarriesA4AndKeepsTheRestOfTheDeviceMode) {
    {
        auto& printer = spooler.addPrinter("Corvallo");
        printer.devMode->dmFields = GetParam().fields;
        // Zero-fill first, then copy at most CCHFORMNAME - 1 bytes, so the seeded name always ends
        // in a zero.
        std::memset(printer.devMode->dmFormName, 0, sizeof(printer.devMode->dmFormName));
        std::strncpy(reinterpret_cast<char*>(printer.devMode->dmFormName), GetParam().formName,
                     CCHFORMNAME - 1);
        // Orientation and copies are set to values other than the default, to show that SetPrinter
        // carries them through unchanged.
        printer.devMode->dmOrientation = DMORIENT_LANDSCAPE;
        printer.devMode->dmCopies = 3;
    }
    // Copied before the run, because the run may change the printer's stored device mode.
    const DEVMODEA before = *spooler.printers[0].devMode;
    run();

    ASSERT_EQ(spooler.setPrinterCalls.size(), 1u);
    const auto& call = spooler.setPrinterCalls[0];
    EXPECT_TRUE(call.result) << "the handle was not opened for administration";
    EXPECT_EQ(call.level, 2u);
    EXPECT_EQ(call.command, 0u);
    ASSERT_TRUE(call.devMode.has_value());
    const DEVMODEA& after = *call.devMode;
    EXPECT_EQ(after.dmPaperSize, DMPAPER_A4);
    // The rest of the array is zero-filled, so comparing the whole field catches bytes left over
    // from a longer name such as "Letter Extra Transverse 9.275x12".
    char expectedFormName[CCHFORMNAME] = "A4"; // and zeros to the end
    EXPECT_EQ(std::memcmp(after.dmFormName, expectedFormName, CCHFORMNAME), 0);
    // This holds even in the noPaperBits case, where DM_PAPERSIZE and DM_FORMNAME stay cleared.
    EXPECT_EQ(after.dmFields, before.dmFields) << "the field bits stay as the printer had them";
    EXPECT_EQ(after.dmOrientation, DMORIENT_LANDSCAPE);
    EXPECT_EQ(after.dmCopies, 3);
    EXPECT_EQ(std::memcmp(after.dmDeviceName, before.dmDeviceName, CCHDEVICENAME), 0);
}

// The lambda turns each label into the instance name, for example
// DeviceModes/DefaultPaper.SetPrinterCarriesA4AndKeepsTheRestOfTheDeviceMode/longForm.
INSTANTIATE_TEST_SUITE_P(
    DeviceModes, DefaultPaper,
    ::testing::Values(
        DefaultPaperCase{"letter", DM_ORIENTATION | DM_PAPERSIZE | DM_COPIES | DM_FORMNAME, "Letter"},
        // A form name that fills the whole field leaves no stray bytes behind "A4".
        DefaultPaperCase{"longForm", DM_PAPERSIZE | DM_FORMNAME | DM_COPIES | DM_ORIENTATION,
                         "Letter Extra Transverse 9.275x12"},
        // Neither missing paper bits are added nor custom length and width bits taken away.
        DefaultPaperCase{"noPaperBits", DM_ORIENTATION | DM_COPIES, "Letter"},
        DefaultPaperCase{"customSize", DM_PAPERSIZE | DM_PAPERLENGTH | DM_PAPERWIDTH, "Custom"}),
    [](const auto& info) { return std::string(info.param.label); });

// Each case builds its own spooler and interface, so the cases share no state and the fixture's
// spooler stays untouched.
TEST_F(PaperFormsTool, SilentWhenTheDeviceModeCannotBeSet) {
    struct Case {
        const char* label;
        bool getPrinterFails;
        bool hasDevMode;
    };
    for (const Case& c : {Case{"GetPrinter fails", true, true}, Case{"no device mode", false, false}}) {
        SCOPED_TRACE(c.label);
        testing_support::RecordingSpooler local;
        auto& printer = local.addPrinter("Corvallo");
        printer.getPrinterFails = c.getPrinterFails;
        if (!c.hasDevMode) {
            printer.devMode.reset();
        }
        testing_support::RecordingUserInterface localUi;
        std::string localReport;
        paperforms::runPaperFormsTool(local, localUi, localReport);
        // With no device mode to change, SetPrinter is never tried, and still no message box
        // appears.
        EXPECT_TRUE(local.setPrinterCalls.empty());
        EXPECT_TRUE(localUi.boxes.empty());
        EXPECT_EQ(local.addedForms.size(), kExpectedForms.size());
        // The handles must also close when GetPrinter fails.
        EXPECT_EQ(local.openHandles(), 0);
    }
}

TEST_F(PaperFormsTool, WithoutTheRightToAdministerTheTriedSetPrinterFailsSilently) {
    // The open for administration fails, so the default paper goes through a plain handle instead.
    spooler.addPrinter("Corvallo").administrable = false;
    run();

    ASSERT_EQ(spooler.setPrinterCalls.size(), 1u);
    // The spooler refuses SetPrinter on the plain handle, while the call itself still carried A4.
    EXPECT_FALSE(spooler.setPrinterCalls[0].result);
    EXPECT_EQ(spooler.setPrinterCalls[0].devMode->dmPaperSize, DMPAPER_A4);
    // The stored device mode keeps the Letter paper it had before the run.
    EXPECT_EQ(spooler.printers[0].devMode->dmPaperSize, DMPAPER_LETTER);
    EXPECT_TRUE(ui.boxes.empty());
    EXPECT_EQ(spooler.addedForms.size(), kExpectedForms.size());
}

TEST_F(PaperFormsTool, ReportHasThreeLinesPerPaper) {
    auto& printer = spooler.addPrinter("Corvallo");
    // A name of exactly 64 bytes fills its whole field with no terminating zero; strnlen in
    // paperReport stops at the field's end.
    const std::string fullName(64, 'N'); // a name that fills its 64 bytes has no terminating zero
    // DMPAPER_A4, DMPAPER_USER and DMPAPER_A3 are 9, 256 and 8, so the report's codes read 9, 256
    // and 8.
    printer.papers = {{DMPAPER_A4, "A4", {2100, 2970}},
                      {DMPAPER_USER, fullName, {1000, 1480}},
                      {DMPAPER_A3, "A3", {2970, 4200}}};
    run();

    EXPECT_EQ(report, "_pPapers = 9\n"
                      "_pPaperNames = A4\n"
                      "_pPaperSizes x, y = 2100, 2970 \n"
                      "_pPapers = 256\n"
                      "_pPaperNames = " +
                          fullName +
                          "\n"
                          "_pPaperSizes x, y = 1000, 1480 \n"
                          "_pPapers = 8\n"
                          "_pPaperNames = A3\n"
                          "_pPaperSizes x, y = 2970, 4200 \n");
}

TEST_F(PaperFormsTool, NoPaperCountGivesAnEmptyReportButStillSetsA4) {
    // Both -1 (an error) and 0 make paperReport return right after counting.
    for (const int count : {-1, 0}) {
        SCOPED_TRACE(count);
        testing_support::RecordingSpooler local;
        auto& printer = local.addPrinter("Corvallo");
        printer.papers.clear();
        printer.paperCountResult = count;
        testing_support::RecordingUserInterface localUi;
        std::string localReport;
        paperforms::runPaperFormsTool(local, localUi, localReport);
        EXPECT_TRUE(localReport.empty());
        EXPECT_EQ(local.setPrinterCalls.size(), 1u);
        // DC_PAPERS is 2, so the count is the only DeviceCapabilitiesA call; no buffers are asked
        // for.
        EXPECT_EQ(std::count(local.calls.begin(), local.calls.end(), "DeviceCapabilitiesA 2"), 1);
        EXPECT_EQ(local.openHandles(), 0);
    }
}

} // namespace
