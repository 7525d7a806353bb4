// The delivered PDF on real small documents: document information, page layout and mode, grey,
// security (checked with qpdf and poppler, with and without each password), the private argument
// file, and failures.
#include "drivercore/backend/delivered_pdf.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "drivercore/backend/pdf_protection.h"
#include "drivercore/backend/tests/pdf_fixture.h"
#include "drivercore/backend/tests/scratch_folder.h"
#include "drivercore/backend/text_files.h"

namespace backend {
namespace {

namespace fs = std::filesystem;
using testing_support::commandOutput;
using testing_support::pdfinfoField;

// Two small documents: letter.pdf has its own document information, and mixed.pdf has four pages
// in colour.
const std::string kLetter = TND_TEST_DOCUMENTS "/letter.pdf";
const std::string kMixed = TND_TEST_DOCUMENTS "/mixed.pdf";

class DeliveredPdfTest : public testing_support::ScratchFolderTest {
protected:
    DeliveredPdfTest() : ScratchFolderTest("tnd-delivered-") {}
    // Every delivered PDF goes to one path in the scratch folder.
    void SetUp() override {
        ScratchFolderTest::SetUp();
        output_ = work_ + "/delivered.pdf";
    }

    // The delivered PDF of a document of `pages` pages.
    DeliveredPdf make(const std::string& source, const PdfJobSettings& pdf,
                      const std::function<void(const Command&)>& watch = {}, int pages = 2) {
        // The old output is removed first, so a failed call can be seen to leave no file.
        fs::remove(output_);
        // watch is given each command that makeDeliveredPdf runs, so tests can inspect its
        // arguments and environment.
        return makeDeliveredPdf(source, work_, pages, pdf, output_, watch);
    }

    // The catalog as qpdf shows it ("<< /PageLayout /OneColumn ... >>").
    std::string catalog(const std::string& pdf, const std::string& password = {}) {
        std::string trailer;
        std::vector<std::string> arguments{"qpdf", "--show-object=trailer", pdf};
        if (!password.empty()) {
            arguments.insert(arguments.begin() + 1, "--password=" + password);
        }
        EXPECT_TRUE(commandOutput(arguments, trailer)) << pdf;
        // The object number follows "/Root " up to the next blank: "/Root 1 0 R" gives "1".
        const size_t root = trailer.find("/Root ");
        const std::string id = trailer.substr(root + 6, trailer.find(' ', root + 6) - root - 6);
        // The --show-object argument is second to last with or without a password, since the
        // password goes right after "qpdf".
        arguments[arguments.size() - 2] = "--show-object=" + id;
        std::string object;
        EXPECT_TRUE(commandOutput(arguments, object));
        return object;
    }

    static bool checks(const std::string& pdf, const std::string& password = {}) {
        std::string output;
        std::vector<std::string> arguments{"qpdf", "--check", pdf};
        if (!password.empty()) {
            arguments.insert(arguments.begin() + 1, "--password=" + password);
        }
        // qpdf must both succeed and print the line that reports a clean check.
        return commandOutput(arguments, output) &&
               output.find("No syntax or stream encoding errors") != std::string::npos;
    }

    static std::string encryption(const std::string& pdf, const std::string& password) {
        std::string output;
        // qpdf exits 0 or with its warnings code: the text is what tells.
        [[maybe_unused]] const bool ran =
            commandOutput({"qpdf", "--show-encryption", "--password=" + password, pdf}, output);
        return output;
    }

    std::string output_;
};

TEST_F(DeliveredPdfTest, DocumentInformationIsExactAndEmptyValuesKeepTheApplicationsOwn) {
    PdfJobSettings pdf;
    pdf.enabled = true;
    // Parentheses, backslashes and an em dash test the escaping of PDF text strings, and the
    // Japanese author tests text outside Latin-1.
    pdf.title = "Report (draft) \\ 2) \xE2\x80\x94 (";
    pdf.author = "\xE5\xB1\xB1\xE7\x94\xB0 \xE5\xA4\xAA\xE9\x83\x8E"; // Japanese
    pdf.keywords = "one, two\\";
    // Grey sends the document through Ghostscript first, and the values must survive that path as
    // well.
    for (const bool grey : {false, true}) {
        SCOPED_TRACE(grey ? "grey" : "in colour");
        pdf.grayscale = grey;
        const DeliveredPdf made = make(kLetter, pdf);
        ASSERT_TRUE(made.step.done()) << made.step.error;
        EXPECT_EQ(made.path, output_);
        EXPECT_TRUE(checks(output_));
        EXPECT_EQ(pdfinfoField(output_, "Title"), pdf.title);
        EXPECT_EQ(pdfinfoField(output_, "Author"), pdf.author);
        EXPECT_EQ(pdfinfoField(output_, "Keywords"), pdf.keywords);
        // The application's own, also where Ghostscript rewrote the document.
        EXPECT_EQ(pdfinfoField(output_, "Subject"), "unspecified");
        EXPECT_EQ(pdfinfoField(output_, "Producer"), "ReportLab PDF Library - www.reportlab.com");
        EXPECT_EQ(pdfinfoField(output_, "Creator"), "ReportLab PDF Library - www.reportlab.com");
        // The creation date is not among the settings, so the application's own stays.
        EXPECT_EQ(pdfinfoField(output_, "CreationDate"), "Sat Jan  1 00:00:00 2000 UTC");
    }
    // Only subject, producer and creator are set now, so the title must stay the application's
    // own.
    pdf = PdfJobSettings{};
    pdf.subject = "S";
    pdf.producer = "P";
    pdf.creator = "C";
    ASSERT_TRUE(make(kLetter, pdf).step.done());
    EXPECT_EQ(pdfinfoField(output_, "Title"), "Tandora letter test document");
    EXPECT_EQ(pdfinfoField(output_, "Subject"), "S");
    EXPECT_EQ(pdfinfoField(output_, "Producer"), "P");
    EXPECT_EQ(pdfinfoField(output_, "Creator"), "C");
}

TEST_F(DeliveredPdfTest, PageLayoutAndModeAreSetOrTheDocumentsOwnIsKept) {
    // Indexed by the setting's value 0 to 5.
    const char* layouts[] = {"/SinglePage",     "/OneColumn",   "/TwoColumnLeft",
                             "/TwoColumnRight", "/TwoPageLeft", "/TwoPageRight"};
    const char* modes[] = {"/UseNone",    "/UseOutlines", "/UseThumbs",
                           "/FullScreen", "/UseOC",       "/UseAttachments"};
    PdfJobSettings pdf;
    for (std::uint32_t value = 0; value < 6; ++value) {
        pdf.pageLayout = value;
        // The mode runs backwards so that layout and mode differ on each pass: value 2 gives
        // /TwoColumnLeft with /FullScreen.
        pdf.pageMode = 5 - value;
        ASSERT_TRUE(make(kLetter, pdf).step.done());
        EXPECT_TRUE(checks(output_));
        const std::string shown = catalog(output_);
        // The trailing blank keeps a name from passing as the prefix of a longer one.
        EXPECT_NE(shown.find(std::string("/PageLayout ") + layouts[value] + " "), std::string::npos) << shown;
        EXPECT_NE(shown.find(std::string("/PageMode ") + modes[5 - value] + " "), std::string::npos) << shown;
    }
    // Out of range: the document's own stays, also through Ghostscript; none is added.
    const std::string own = work_ + "/own.pdf";
    // One A4-size page, with /PageMode /FullScreen in its catalog.
    testing_support::writeFixturePdf(own, {{{595.28, 841.89}, 0}}, "/PageMode /FullScreen");
    pdf.pageLayout = 6;
    // The largest 32-bit value is out of range as well.
    pdf.pageMode = 4294967295u;
    for (const bool grey : {false, true}) {
        pdf.grayscale = grey;
        const DeliveredPdf made = make(own, pdf, {}, 1);
        ASSERT_TRUE(made.step.done());
        // Without grey nothing changes the document: it is delivered as it is.
        EXPECT_EQ(made.path, grey ? output_ : own);
        const std::string shown = catalog(made.path);
        EXPECT_NE(shown.find("/PageMode /FullScreen"), std::string::npos) << shown;
        // No page layout is added when the setting is out of range.
        EXPECT_EQ(shown.find("/PageLayout"), std::string::npos) << shown;
    }
}

TEST_F(DeliveredPdfTest, GreyPagesHaveNoColourLeft) {
    PdfJobSettings pdf;
    pdf.grayscale = true;
    ASSERT_TRUE(make(kMixed, pdf, {}, 4).step.done());
    EXPECT_TRUE(checks(output_));
    const auto colouredPixels = [this](const std::string& document, int page) {
        // Each page is rendered to three-channel pixels in the scratch folder.
        const testing_support::Picture picture = testing_support::render(document, page, 30, true, work_);
        EXPECT_EQ(picture.channels, 3);
        int coloured = 0;
        for (int y = 0; y < picture.height; ++y) {
            for (int x = 0; x < picture.width; ++x) {
                const int r = picture.at(x, y, 0), g = picture.at(x, y, 1), b = picture.at(x, y, 2);
                // A pixel counts as coloured when two of its channels differ by more than 2, which
                // leaves room for rounding in the renderer.
                coloured += std::max({std::abs(r - g), std::abs(g - b), std::abs(r - b)}) > 2 ? 1 : 0;
            }
        }
        return coloured;
    };
    // Page 1 draws in red, green and blue, page 3 shows a picture in colour; page 2 has a blue bar.
    for (const int page : {1, 2, 3}) {
        // The source really is in colour, so a count of 0 in the output comes from the grey
        // conversion.
        EXPECT_GT(colouredPixels(kMixed, page), 100) << "page " << page;
        EXPECT_EQ(colouredPixels(output_, page), 0) << "page " << page;
    }
    EXPECT_EQ(pdfinfoField(output_, "Pages"), "4");
    // Grey conversion keeps the page size, checked here on the landscape page.
    EXPECT_EQ(pdfinfoField(output_, "Page    2 size"), pdfinfoField(kMixed, "Page    2 size"));
}

// The settings of one case and the AES method qpdf must report for it.
struct SecurityCase {
    const char* name;
    std::uint32_t level;
    bool userEnabled;
    const char* user;
    bool ownerEnabled;
    const char* owner;
    bool printing, copying, changing, commenting;
    const char* method; // qpdf's "stream encryption method"
};

TEST_F(DeliveredPdfTest, SecurityHoldsWithEachPassword) {
    // Level 3 gives 128 bits and level 4 gives 256; level 0, which is unknown, also gives 128. A
    // disabled password counts as empty.
    const SecurityCase cases[] = {
        {"256-bit, both passwords, nothing allowed", 4, true, "open sesame", true, "Own\xC3\xA9r (x) \\",
         false, false, false, false, "AESv3"},
        {"128-bit, no user password, an empty owner password", 3, false, "unused", true, "", true, false,
         false, false, "AESv2"},
        {"an unknown level is 128-bit; owner password off", 0, true, "u", false, "unused", false, true, false,
         true, "AESv2"},
        {"256-bit, changing only", 4, false, "", false, "", false, false, true, false, "AESv3"},
    };
    for (const SecurityCase& c : cases) {
        SCOPED_TRACE(c.name);
        PdfJobSettings pdf;
        pdf.security = true;
        pdf.encryptionLevel = c.level;
        pdf.userPasswordEnabled = c.userEnabled;
        pdf.userPassword = c.user;
        pdf.ownerPasswordEnabled = c.ownerEnabled;
        pdf.ownerPassword = c.owner;
        pdf.allowPrinting = c.printing;
        pdf.allowCopying = c.copying;
        pdf.allowChanging = c.changing;
        pdf.allowCommenting = c.commenting;
        pdf.title = "Protected";
        ASSERT_TRUE(make(kLetter, pdf).step.done());
        // A disabled user password is the same as an empty one, which opens the file.
        const std::string user = c.userEnabled ? c.user : "";
        // Opens with the user password only when there is one.
        if (!user.empty()) {
            // Without the password pdfinfo cannot read the document, so the helper gives
            // "(fails)".
            EXPECT_EQ(pdfinfoField(output_, "Title"), "(fails)");
            EXPECT_FALSE(checks(output_));
            EXPECT_FALSE(checks(output_, user + "x"));
        }
        // The user password, empty when there is none, opens the document.
        EXPECT_EQ(pdfinfoField(output_, "Title", {"-upw", user}), "Protected");
        EXPECT_TRUE(checks(output_, user));
        const std::string asUser = encryption(output_, user);
        EXPECT_NE(asUser.find("Supplied password is user password"), std::string::npos) << asUser;
        EXPECT_NE(asUser.find(std::string("stream encryption method: ") + c.method), std::string::npos)
            << asUser;
        const auto allowed = [&asUser](const std::string& what, bool yes) {
            EXPECT_NE(asUser.find(what + ": " + (yes ? "allowed" : "not allowed")), std::string::npos)
                << what << "\n"
                << asUser;
        };
        // Copying maps to extraction, changing to modifying and assembly, and commenting to
        // annotations and forms.
        allowed("print high resolution", c.printing);
        allowed("extract for any purpose", c.copying);
        allowed("modify other", c.changing);
        allowed("modify document assembly", c.changing);
        allowed("modify annotations", c.commenting);
        allowed("modify forms", c.commenting);
        // The owner password unlocks; without one given, a random one does, and it is not the user's.
        if (c.ownerEnabled && *c.owner != '\0') {
            const std::string asOwner = encryption(output_, c.owner);
            EXPECT_NE(asOwner.find("Supplied password is owner password"), std::string::npos) << asOwner;
            EXPECT_EQ(pdfinfoField(output_, "Title", {"-opw", c.owner}), "Protected");
        } else {
            // Without an owner password given, the user password must not also be the owner
            // password.
            EXPECT_EQ(asUser.find("Supplied password is owner password"), std::string::npos) << asUser;
        }
    }
}

TEST_F(DeliveredPdfTest, PasswordsReachQpdfThroughAPrivateFileOnly) {
    PdfJobSettings pdf;
    pdf.security = true;
    pdf.encryptionLevel = 4;
    pdf.userPasswordEnabled = true;
    pdf.userPassword = "user-secret";
    pdf.ownerPasswordEnabled = true;
    pdf.ownerPassword = "owner-secret";
    pdf.grayscale = true;
    std::vector<Command> commands;
    std::string argumentFile;
    // An argument starting with @ names qpdf's argument file. It must be private (mode 0600) and
    // hold both passwords and the key length, one to a line.
    const DeliveredPdf made = make(kLetter, pdf, [&](const Command& command) {
        commands.push_back(command);
        for (const std::string& argument : command.arguments) {
            if (argument.rfind("@", 0) == 0) {
                argumentFile = argument.substr(1);
                struct stat status {};
                ASSERT_EQ(::stat(argumentFile.c_str(), &status), 0);
                EXPECT_EQ(status.st_mode & 0777, 0600u);
                const std::string text = readFile(argumentFile);
                EXPECT_NE(text.find("\nuser-secret\nowner-secret\n256\n"), std::string::npos) << text;
            }
        }
    });
    ASSERT_TRUE(made.step.done()) << made.step.error;
    // Grey adds a Ghostscript run before qpdf, so exactly two commands are seen.
    ASSERT_EQ(commands.size(), 2u); // Ghostscript, then qpdf
    for (const Command& command : commands) {
        for (const std::string& argument : command.arguments) {
            // No password appears in any argument, and each tool runs with the backend's own
            // environment rather than with added variables.
            EXPECT_EQ(argument.find("secret"), std::string::npos) << argument;
        }
        EXPECT_TRUE(command.environment.empty());
    }
    EXPECT_EQ(argumentFile, work_ + "/qpdf.args");
    // The argument file is removed once qpdf has run.
    EXPECT_FALSE(fs::exists(argumentFile));
    EXPECT_TRUE(checks(output_, "owner-secret"));
    // Nothing but the delivered PDF is left in the work folder.
    for (const auto& entry : fs::directory_iterator(work_)) {
        EXPECT_EQ(entry.path().filename(), "delivered.pdf");
    }
}

TEST_F(DeliveredPdfTest, APasswordWithALineBreakIsAClearFailure) {
    PdfJobSettings pdf;
    pdf.security = true;
    pdf.userPasswordEnabled = true;
    pdf.userPassword = "two\nlines";
    const DeliveredPdf made = make(kLetter, pdf);
    EXPECT_EQ(made.step.kind, StepOutcome::Kind::Failed);
    // The argument file holds one value to a line, so a line break cannot be passed on; the call
    // fails before any file is written.
    EXPECT_EQ(made.step.error, "a PDF password or setting holds a line break, which qpdf cannot be given");
    EXPECT_FALSE(fs::exists(output_));
}

TEST_F(DeliveredPdfTest, SettingsThatChangeNothingDeliverTheDocumentAsItIs) {
    PdfJobSettings pdf;
    // Both values are out of range and nothing else is set, so the settings change nothing.
    pdf.pageLayout = 6;
    pdf.pageMode = 6;
    int commands = 0;
    const DeliveredPdf made = make(kLetter, pdf, [&commands](const Command&) { ++commands; });
    EXPECT_TRUE(made.step.done());
    // The source itself is delivered, and no tool is run.
    EXPECT_EQ(made.path, kLetter);
    EXPECT_EQ(commands, 0);
}

TEST_F(DeliveredPdfTest, ADamagedDocumentIsAClearFailureAndNoPdf) {
    const std::string damaged = work_ + "/damaged.pdf";
    std::ofstream(damaged) << "%PDF-1.4\nnothing of a PDF here\n";
    for (const bool grey : {false, true}) {
        PdfJobSettings pdf;
        pdf.grayscale = grey;
        pdf.title = "T";
        const DeliveredPdf made = make(damaged, pdf);
        EXPECT_EQ(made.step.kind, StepOutcome::Kind::Failed);
        // With grey, Ghostscript is the first tool to meet the damage; without it, qpdf is.
        EXPECT_EQ(made.step.error.rfind(grey ? "Ghostscript failed: " : "qpdf failed: ", 0), 0u)
            << made.step.error;
        EXPECT_TRUE(made.path.empty());
        EXPECT_FALSE(fs::exists(output_));
    }
}

TEST(PdfProtectionTest, EncryptionArgumentsFollowTheSettings) {
    PdfJobSettings pdf;
    pdf.encryptionLevel = 3;
    pdf.userPasswordEnabled = false;
    pdf.userPassword = "ignored";
    pdf.ownerPasswordEnabled = true;
    pdf.allowPrinting = true;
    // A disabled user password becomes "", and an enabled but empty owner password is replaced by
    // the given random one ("R"). Level 3 asks for 128-bit AES explicitly.
    EXPECT_EQ(
        encryptionArguments(pdf, "R"),
        (std::vector<std::string>{"--encrypt", "", "R", "128", "--use-aes=y", "--print=full", "--extract=n",
                                  "--modify-other=n", "--assemble=n", "--annotate=n", "--form=n", "--"}));
    pdf.encryptionLevel = 4;
    pdf.userPasswordEnabled = true;
    pdf.ownerPassword = "O";
    pdf.allowPrinting = false;
    pdf.allowCopying = pdf.allowChanging = pdf.allowCommenting = true;
    // With a user password enabled, the stored one is used even though it was "ignored" before.
    // Level 4 gives 256 bits without --use-aes.
    EXPECT_EQ(
        encryptionArguments(pdf, "R"),
        (std::vector<std::string>{"--encrypt", "ignored", "O", "256", "--print=none", "--extract=y",
                                  "--modify-other=y", "--assemble=y", "--annotate=y", "--form=y", "--"}));
    const std::string random = randomPassword();
    // 32 characters, and two calls give different passwords.
    EXPECT_EQ(random.size(), 32u);
    EXPECT_NE(random, randomPassword());
}

} // namespace
} // namespace backend
