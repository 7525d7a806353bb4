// The job writer's whole run in this process, against a registry root and installation folder of the
// test's own: the spool files of a converted job, the post-converter's start, the PDF as the converter
// setting says, and every failure with its exit code, nothing of the job left in the spool folder and
// the manifest's own files untouched.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "drivercore/jobwriter/job_files.h"
#include "drivercore/jobwriter/write_job.h"
#include "drivercore/tests/converted_job.h"
#include "drivercore/tests/page_picture.h"
#include "engine/emf_records.h"
#include "engine/job_description.h"
#include "platform/gdi.h"
#include "platform/text.h"
#include "platform/win32/win32_platform.h"
#include "testing/fake_system.h"
#include "testing/temp_folder.h"
#include "testing/test_registry_root.h"

namespace {

using drivercore::JobReport;

// Japanese characters mixed with ASCII, so the title test can see the conversion to the session's
// code page.
const std::string kTitle = "見積書 Q3 (final)";

// Each test starts from a converted job of three pages and a PDF in the work folder, with the PDF
// converter on.
class JobWriter : public drivercore_tests::InstalledJobWriter {
protected:
    // Blanks in the paths: the job description file's path must be quoted for the engine.
    JobWriter() : InstalledJobWriter("Program Files\\Tandora", "work folder") {}

    // The order is relied on below: 0 and 1 are the EMF pages, 2 the bitmap page and 3 the PDF.
    std::vector<std::string> inputs; // the files the manifest names

    void SetUp() override {
        InstalledJobWriter::SetUp();
        // NoPdfWhenThePdfConverterIsOff turns this back to 0.
        registry.setNumber(HKEY_LOCAL_MACHINE, L"Converter\\PDF", L"Enabled", 1);
        // Copies of the fixtures are used, so the cases that damage or move a page file leave the
        // fixtures intact.
        for (const char* name : {"a4-portrait.emf", "a4-landscape.emf"}) {
            ::CopyFileA(drivercore_tests::fixture(name).c_str(), (work + "\\" + name).c_str(), FALSE);
            inputs.push_back(work + "\\" + name);
        }
        inputs.push_back(work + "\\page 3.bmp");
        // A raster page given as a bitmap, which ends up as the job's third EMF.
        testing_support::writeFile(inputs.back(), drivercore_tests::bitmapWithBlackBox(30, 40, 5, 5, 25, 35));
        inputs.push_back(work + "\\job.pdf");
        testing_support::writeFile(inputs.back(), "%PDF-1.4 the job as the application printed it\n");
        writeManifest(manifestText());
    }

    // The second page swaps the width and length of the first, which makes it the landscape page
    // checked by the widths below.
    [[nodiscard]] std::string manifestText() const {
        return "tandora-job 1\ntitle=" + kTitle +
               "\ncopies=2\npaper-code=9\npaper-name=A4\npaper-width=2100\npaper-length=2970\npdf=" +
               inputs[3] + "\npage=vector 59528 84189 " + inputs[0] + "\npage=vector 84189 59528 " +
               inputs[1] + "\npage=raster 59528 84189 " + inputs[2] + "\n";
    }

    void writeManifest(const std::string& text) const { testing_support::writeFile(manifest, text); }

    // The writer only reads its inputs, so each of them and the manifest must still exist after a
    // run.
    void expectInputsUntouched() const {
        for (const std::string& input : inputs) {
            EXPECT_TRUE(testing_support::fileExists(input)) << input;
        }
        EXPECT_TRUE(testing_support::fileExists(manifest));
    }
};

TEST_F(JobWriter, AConvertedJobBecomesTheSpoolFilesAndTheEngineIsStartedWithItsQuotedPath) {
    const JobReport report = writeJob();
    // An ASSERT stops the test here, so the checks that read the job file do not run after a
    // failure; the error text explains the failure.
    ASSERT_EQ(report.exitCode, drivercore::kSubmitted) << report.error;
    EXPECT_EQ(report.error, "");
    const std::string job = spool + "\\" + base() + ".ini";
    EXPECT_EQ(report.jobFile, job);
    EXPECT_EQ(report.pages, 3u);
    EXPECT_EQ(report.pdfFile, spool + "\\" + base() + ".pdf");
    // Exactly these five files: no staging file is left, and the PDF is among them because the
    // converter is on.
    EXPECT_EQ(spoolFiles(), (std::vector<std::string>{base() + ".ini", base() + ".pdf", base() + "_p001.emf",
                                                      base() + "_p002.emf", base() + "_p003.emf"}));
    // The PDF is copied unchanged.
    EXPECT_EQ(testing_support::readFile(report.pdfFile), testing_support::readFile(inputs[3]));

    const engine::JobHeader header = engine::readJobHeader(job);
    // paper-code=9 in the manifest arrives as DMPAPER_A4.
    EXPECT_EQ(header.paperCode, DMPAPER_A4);
    EXPECT_EQ(header.pageCount, 3);
    const engine::JobPaper paper = engine::readJobPaper(job);
    EXPECT_EQ(paper.formName, "A4");
    EXPECT_EQ(paper.paperWidth, 2100);
    EXPECT_EQ(paper.paperLength, 2970);
    EXPECT_EQ(paper.copies, 2);
    // Each page file in its orientation: the second page is landscape.
    const LONG widths[] = {21000, 29700, 21000};
    for (int page = 0; page < 3; ++page) {
        SCOPED_TRACE(page);
        const std::string file = engine::readPageFile(job, page);
        EXPECT_EQ(file, spool + "\\" + base() + "_p00" + std::to_string(page + 1) + ".emf");
        const auto frame = drivercore_tests::emfFrame(file);
        ASSERT_TRUE(frame);
        // The frame width follows each page's orientation: 21000 for the portrait pages and 29700
        // for the landscape second page.
        EXPECT_EQ(frame->right, widths[page]);
        // The engine checks every page before it plays it.
        platform::win32::Win32Gdi gdi;
        // The real GDI is used here instead of the fake system, so the records are checked the way
        // the engine checks them.
        const platform::ScopedEnhMetaFile metafile(gdi.GetEnhMetaFileA(file.c_str()),
                                                   platform::EnhMetaFileTraits{&gdi});
        EXPECT_TRUE(engine::recordsArePlayable(gdi, metafile.get()));
    }

    // The fake system records process starts instead of running them; exactly one start is
    // expected.
    ASSERT_EQ(system.processStarts.size(), 1u);
    // Both the engine's path and the job's path contain blanks, so each is quoted.
    EXPECT_EQ(system.processStarts[0].commandLine, "\"" + engine + "\" \"" + job + "\"");
    EXPECT_EQ(system.processStarts[0].currentDirectory, installation);
    // The report carries the command line that was actually started.
    EXPECT_EQ(report.commandLine, system.processStarts[0].commandLine);
    expectInputsUntouched();
}

// Run again in a Japanese session (TND_LANG=ja_JP.UTF-8): the title arrives in code page 932 there,
// and with "?" for its Japanese characters in an English one.
TEST_F(JobWriter, TheTitleIsTheDocumentNameInTheSessionsCodePage) {
    const JobReport report = writeJob();
    ASSERT_EQ(report.exitCode, drivercore::kSubmitted) << report.error;
    // A different code page counts as a failure only when the run is meant to be Japanese;
    // otherwise the test follows whatever code page it finds.
    if (std::getenv("TND_EXPECT_JAPANESE") != nullptr) {
        ASSERT_EQ(::GetACP(), 932u) << "the Japanese session did not come up";
    }
    const std::string expected =
        ::GetACP() == 932 ? platform::narrow(platform::widen(kTitle, CP_UTF8), 932) : "??? Q3 (final)";
    EXPECT_EQ(engine::readJobHeader(report.jobFile).documentName, expected);
}

TEST_F(JobWriter, NoPdfWhenThePdfConverterIsOff) {
    // This overrides the value SetUp wrote.
    registry.setNumber(HKEY_LOCAL_MACHINE, L"Converter\\PDF", L"Enabled", 0);
    const JobReport report = writeJob();
    ASSERT_EQ(report.exitCode, drivercore::kSubmitted) << report.error;
    EXPECT_EQ(report.pdfFile, "");
    EXPECT_EQ(spoolFiles(), (std::vector<std::string>{base() + ".ini", base() + "_p001.emf",
                                                      base() + "_p002.emf", base() + "_p003.emf"}));
}

TEST_F(JobWriter, AFileThatCannotBeWrittenTakesTheWholeJobWithIt) {
    // Folders in the way of one staging name each: the second page, the PDF, the job description.
    for (const std::string& obstacle : {base() + "_p002.emf.tmp", base() + ".pdf.tmp", base() + ".ini.tmp"}) {
        SCOPED_TRACE(obstacle);
        const std::string blocked = spool + "\\" + obstacle;
        // A folder that holds a staging name makes writing that file fail.
        ASSERT_TRUE(::CreateDirectoryA(blocked.c_str(), nullptr));
        const JobReport report = writeJob();
        EXPECT_EQ(report.exitCode, drivercore::kNotWritten) << report.error;
        // rfind at position 0 checks that the error starts with this text.
        EXPECT_EQ(report.error.rfind("cannot write the ", 0), 0u) << report.error;
        EXPECT_EQ(report.jobFile, "");
        // Only the obstacle remains, so files already written for the job, such as the first page,
        // have been removed.
        EXPECT_EQ(spoolFiles(), std::vector<std::string>{obstacle});
        ::RemoveDirectoryA(blocked.c_str());
    }
    // None of the failed attempts started the engine.
    EXPECT_TRUE(system.processStarts.empty());
    expectInputsUntouched();
}

TEST_F(JobWriter, BadInputIsRefusedWithAClearMessageAndNothingInTheSpoolFolder) {
    // A case has a label, a step that breaks one thing, the expected exit code and the expected
    // start of the error.
    struct Case {
        const char* label;
        std::function<void()> arrange;
        int exitCode;
        std::string error;
    };
    const std::vector<Case> cases = {
        {"no manifest", [&] { ::DeleteFileA(manifest.c_str()); }, drivercore::kBadInput,
         "cannot read the job's manifest " + manifest + ": "},
        {"invalid manifest", [&] { writeManifest("tandora-job 1\ncopies=0\n"); }, drivercore::kBadInput,
         "the job's manifest " + manifest +
             " is not valid: line 2: copies must be a whole number from 1 to 9999, "
             "not \"0\""},
        {"zero pages", [&] { writeManifest(manifestText().substr(0, manifestText().find("page="))); },
         drivercore::kBadInput, "the job's manifest " + manifest + " is not valid: it names no page"},
        {"a page file missing", [&] { ::MoveFileA(inputs[1].c_str(), (inputs[1] + ".away").c_str()); },
         drivercore::kBadInput, "the page file " + inputs[1] + " is missing"},
        {"a damaged page file", [&] { testing_support::writeFile(inputs[0], "EMF? no"); },
         drivercore::kBadInput, "the page file " + inputs[0] + " is damaged: it is not an EMF"},
        {"the PDF missing", [&] { ::MoveFileA(inputs[3].c_str(), (inputs[3] + ".away").c_str()); },
         drivercore::kBadInput, "the job's PDF " + inputs[3] + " is missing"},
        {"not installed",
         [&] { ::RegDeleteKeyValueA(HKEY_LOCAL_MACHINE, registry.key().c_str(), "Installation Directory"); },
         drivercore::kNotInstalled,
         "Tandora is not installed: HKEY_LOCAL_MACHINE\\" + registry.key() +
             " has no \"Installation Directory\""},
        {"no spool folder", [&] { testing_support::removeTree(spool); }, drivercore::kNotInstalled,
         "the spool folder " + spool + " does not exist"},
        // Nothing would print the job: it is not written, so that the print service keeps it.
        {"the engine missing", [&] { ::MoveFileA(engine.c_str(), (engine + ".away").c_str()); },
         drivercore::kNotInstalled, "the post-converter " + engine + " does not exist"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Each case gets a fresh folder with copies of the inputs, named by their index, so the
        // inputs can be put back afterwards.
        testing_support::TempFolder saved;
        for (const std::string& input : inputs) {
            ::CopyFileA(input.c_str(), (saved / std::to_string(&input - inputs.data())).c_str(), FALSE);
        }
        c.arrange();
        const JobReport report = writeJob();
        EXPECT_EQ(report.exitCode, c.exitCode);
        // Only the start of the error is compared, because the rest can carry the system's reason.
        EXPECT_EQ(report.error.substr(0, c.error.size()), c.error);
        // When the expected text ends in a blank, more text, the system's reason, must follow it.
        // Otherwise any non-empty error passes.
        EXPECT_GT(report.error.size(), c.error.back() == ' ' ? c.error.size() : 0)
            << "the system's reason is missing";
        EXPECT_EQ(report.jobFile, "");
        // The "no spool folder" case removes the folder, so its contents are checked only when it
        // is still there.
        if (testing_support::folderExists(spool)) {
            EXPECT_EQ(spoolFiles(), std::vector<std::string>{});
        }
        // Put back for the next case.
        testing_support::createFolders(spool);
        // This puts back the value that the "not installed" case deleted.
        registry.setInstallationDirectory(installation);
        ::MoveFileA((engine + ".away").c_str(), engine.c_str());
        // This puts back a manifest that was deleted or replaced.
        writeManifest(manifestText());
        // Moved-away copies are removed, and each input is restored from the saved copies, which
        // also undoes a damaged page.
        for (const std::string& input : inputs) {
            ::DeleteFileA((input + ".away").c_str());
            ::CopyFileA((saved / std::to_string(&input - inputs.data())).c_str(), input.c_str(), FALSE);
        }
    }
    // No bad input led to a process start.
    EXPECT_TRUE(system.processStarts.empty());
}

} // namespace
