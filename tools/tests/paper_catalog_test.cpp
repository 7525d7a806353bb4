// The paper size tool's knowledge of printers and papers, against the recording spooler.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/recording_spooler.h"
#include "tools/quillet/paper_catalog.h"

namespace {

using testing_support::FakePrinter;
using testing_support::RecordingSpooler;

// An empty spooler gives no printers and an empty default name.
TEST(PaperCatalog, ListsThePrintersAndTheSystemDefault) {
    RecordingSpooler spooler;
    EXPECT_TRUE(quillet::installedPrinters(spooler).empty());
    EXPECT_EQ(quillet::systemDefaultPrinter(spooler), "");
    spooler.addPrinter("Tnd-PDF-A");
    spooler.addPrinter("Tandora");
    spooler.defaultPrinter = "Tnd-PDF-A";
    // Printers come back in the order they were added, not sorted.
    EXPECT_EQ(quillet::installedPrinters(spooler), (std::vector<std::string>{"Tnd-PDF-A", "Tandora"}));
    EXPECT_EQ(quillet::systemDefaultPrinter(spooler), "Tnd-PDF-A");
}

TEST(PaperCatalog, InitialPrinterPrefersTheRequestedThenTheVirtualThenTheDefault) {
    struct Case {
        std::vector<std::string> printers;
        std::string requested;
        std::string systemDefault;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {{"Tnd-PDF-A", "Tandora", "Tnd-PDF-B"}, "tnd-pdf-b", "Tnd-PDF-A", "Tnd-PDF-B"}, // names ignore case
        {{"Tnd-PDF-A", "Tandora"}, "Gone", "Tnd-PDF-A", "Tandora"},
        {{"Tnd-PDF-A", "Tnd-PDF-B"}, "", "Tnd-PDF-B", "Tnd-PDF-B"},
        {{"Tnd-PDF-A", "Tnd-PDF-B"}, "", "Gone", "Tnd-PDF-A"},
        {{}, "Tandora", "Tandora", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.requested + " / " + c.systemDefault);
        EXPECT_EQ(quillet::initialPrinter(c.printers, c.requested, c.systemDefault), c.expected);
    }
}

TEST(PaperCatalog, PapersComeWithCodeNameAndSize) {
    RecordingSpooler spooler;
    auto& printer = spooler.addPrinter("Tandora");
    const std::string fullName(64, 'W'); // fills its field without a terminating zero
    // Sizes are in tenths of a millimetre: 2100 by 2970 is 210.0 by 297.0 mm.
    printer.papers = {{DMPAPER_A4, "A4", {2100, 2970}}, {DMPAPER_USER, fullName, {1000, 1480}}};

    const auto papers = quillet::printerPapers(spooler, "Tandora");
    ASSERT_EQ(papers.size(), 2u);
    EXPECT_EQ(papers[0].code, DMPAPER_A4);
    EXPECT_EQ(papers[0].name, "A4");
    EXPECT_EQ(papers[0].size.y, 2970);
    EXPECT_EQ(papers[1].name, fullName);
    EXPECT_EQ(papers[1].size.x, 1000);
    // An unknown printer gives an empty list.
    EXPECT_TRUE(quillet::printerPapers(spooler, "Gone").empty());
}

TEST(PaperCatalog, ListsThatDisagreeInLengthGiveNoPapersRatherThanAnOverrun) {
    RecordingSpooler spooler;
    auto& printer = spooler.addPrinter("Tandora");
    printer.paperCountResult = 1; // DC_PAPERS counts one, the names and sizes two
    // The call yields no papers at all, not one.
    EXPECT_TRUE(quillet::printerPapers(spooler, "Tandora").empty());
}

TEST(PaperCatalog, DefaultPaperCodeOnlyWhenTheDeviceModeNamesOne) {
    RecordingSpooler spooler;
    spooler.addPrinter("Letter");
    auto& own = spooler.addPrinter("OwnDefault");
    // The user's own device mode starts as a copy of the printer's and then names A4, while the
    // printer's default stays Letter.
    own.userDevMode = own.devMode;
    own.userDevMode->dmPaperSize = DMPAPER_A4;
    // Without any device mode there is no code to report.
    spooler.addPrinter("NoDevMode").devMode.reset();
    // dmFields lacks DM_PAPERSIZE, so dmPaperSize is not taken as a default.
    spooler.addPrinter("NoPaperBit").devMode->dmFields = DM_ORIENTATION;
    EXPECT_EQ(quillet::defaultPaperCode(spooler, "Letter"), DMPAPER_LETTER);
    EXPECT_EQ(quillet::defaultPaperCode(spooler, "OwnDefault"), DMPAPER_A4)
        << "the user's own default counts";
    EXPECT_FALSE(quillet::defaultPaperCode(spooler, "NoDevMode").has_value());
    EXPECT_FALSE(quillet::defaultPaperCode(spooler, "NoPaperBit").has_value());
    EXPECT_FALSE(quillet::defaultPaperCode(spooler, "Gone").has_value());
    // Every printer handle opened was closed again, on the failing lookups too.
    EXPECT_EQ(spooler.openHandles(), 0);
}

// "Set as default" changes the user's own default paper, which a user without administrator rights
// may change; the printer's default for everyone stays as it was.
TEST(PaperCatalog, SetDefaultPaperChangesTheUsersOwnDefault) {
    struct Case {
        const char* label;
        bool administrable;
        bool ownDefault; // the user chose a default of their own before: landscape
    };
    const Case cases[] = {
        {"standard user", false, false},
        {"administrator", true, false},
        {"standard user with a default of their own", false, true},
    };
    // The name is longer than a form name can hold, so its stored form shows the cut.
    const quillet::Paper a3{DMPAPER_A3, "A3 with a name longer than a form name can hold", {2970, 4200}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        RecordingSpooler spooler;
        auto& printer = spooler.addPrinter("Tandora");
        printer.administrable = c.administrable;
        // The printer's device mode claims a length and a width, so the check below shows that the
        // new default drops those flags and leaves the paper code to decide.
        printer.devMode->dmFields |= DM_PAPERLENGTH | DM_PAPERWIDTH;
        if (c.ownDefault) {
            printer.userDevMode = printer.devMode;
            printer.userDevMode->dmOrientation = DMORIENT_LANDSCAPE;
        }

        EXPECT_EQ(quillet::setDefaultPaper(spooler, "Tandora", a3), static_cast<DWORD>(ERROR_SUCCESS));
        // Exactly one SetPrinter call, at level 9, which holds the user's own default device mode
        // rather than the printer's.
        ASSERT_EQ(spooler.setPrinterCalls.size(), 1u);
        EXPECT_EQ(spooler.setPrinterCalls[0].level, 9u);
        // No call asked for administrator access, which is why a standard user succeeds.
        for (const std::string& call : spooler.calls) {
            EXPECT_EQ(call.find("administer"), std::string::npos) << call;
        }
        const FakePrinter& after = spooler.printers[0];
        ASSERT_TRUE(after.userDevMode.has_value());
        const DEVMODEA& own = *after.userDevMode;
        EXPECT_EQ(own.dmPaperSize, DMPAPER_A3);
        // The form name keeps CCHFORMNAME - 1 characters, leaving room for its terminating zero.
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(own.dmFormName)),
                  std::string(a3.name, 0, CCHFORMNAME - 1));
        EXPECT_EQ(own.dmFields & (DM_PAPERSIZE | DM_FORMNAME | DM_PAPERLENGTH | DM_PAPERWIDTH),
                  static_cast<DWORD>(DM_PAPERSIZE | DM_FORMNAME));
        // A user's earlier landscape choice is kept; without one, the printer's default portrait
        // orientation is used.
        EXPECT_EQ(own.dmOrientation, c.ownDefault ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT);
        // The printer's own default was Letter and stays so.
        EXPECT_EQ(after.devMode->dmPaperSize, DMPAPER_LETTER) << "the printer's default for everyone";
        // Reading the default again now finds the user's A3.
        EXPECT_EQ(quillet::defaultPaperCode(spooler, "Tandora"), DMPAPER_A3);
        EXPECT_EQ(spooler.openHandles(), 0);
    }
}

TEST(PaperCatalog, SetDefaultPaperSaysWhyItCouldNot) {
    RecordingSpooler spooler;
    spooler.addPrinter("Refusing").setPrinterFails = true;
    spooler.addPrinter("NoDevMode").devMode.reset();
    const quillet::Paper a4{DMPAPER_A4, "A4", {2100, 2970}};
    // The failed SetPrinter is reported as access denied, and no device mode of the user's is
    // written.
    EXPECT_EQ(quillet::setDefaultPaper(spooler, "Refusing", a4), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_FALSE(spooler.printers[0].userDevMode.has_value());
    // No device mode gives ERROR_INVALID_DATA; an unknown printer gives
    // ERROR_INVALID_PRINTER_NAME.
    EXPECT_EQ(quillet::setDefaultPaper(spooler, "NoDevMode", a4), static_cast<DWORD>(ERROR_INVALID_DATA));
    EXPECT_EQ(quillet::setDefaultPaper(spooler, "Gone", a4), static_cast<DWORD>(ERROR_INVALID_PRINTER_NAME));
    EXPECT_EQ(spooler.openHandles(), 0);
}

TEST(PaperCatalog, SizeTextInMillimetres) {
    // Tenths of a millimetre shown with one decimal: 2159 becomes 215.9, and 5 becomes 0.5.
    EXPECT_EQ(quillet::sizeText({2100, 2970}), "210.0 x 297.0 mm");
    EXPECT_EQ(quillet::sizeText({2159, 2794}), "215.9 x 279.4 mm");
    EXPECT_EQ(quillet::sizeText({5, 10}), "0.5 x 1.0 mm");
}

} // namespace
