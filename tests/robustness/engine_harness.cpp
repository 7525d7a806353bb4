// One print engine run inside the test program, with the checks that it lost nothing.
#include "tests/robustness/engine_harness.h"

#include <windows.h>
#include <shlobj.h>

#include <cctype>

#include "engine/job_description.h"
#include "engine/main_flow.h"
#include "engine/target_printers.h"
#include "platform/text.h"
#include "settings/profile.h"
#include "testing/crash_report.h"
#include "testing/watchdog.h"
#include "tools/submitter/emf_page.h"

namespace robustness {

using testing_support::createFolders;
using testing_support::fileExists;

namespace {

// The bound passed to the watchdog in run(); a run still going when it runs out ends the test
// program.
constexpr DWORD kRunLimit = 20000; // one run on two printers takes well under a second

// Every program of the suite reports a crash with its case and ends, rather than waiting in Wine's
// debugger until the test's time is up.
const bool kCrashesReported = (testing_support::reportCrashes(), true);

// The paper every page is drawn on; it matches the PaperSize=9, A4, 2100 by 2970 lines that
// soundJob writes.
submitter::Paper a4() {
    return *submitter::findPaper("A4");
}

} // namespace

// The folders are made first because setSetting writes into settingsFile inside settingsFolder.
// The shell's AppData and ProgramData point into root, so the engine's settings and log resolve
// under this temporary folder.
EngineHarness::EngineHarness() {
    createFolders(spoolFolder());
    createFolders(settingsFolder());
    createFolders(pdfFolder());
    createFolders(root / "ProgramData");
    shell.folders[CSIDL_APPDATA] = root / "AppData\\Roaming";
    shell.folders[CSIDL_COMMON_APPDATA] = root / "ProgramData";
    system.program = root / "Tandora\\Tandora.exe";
    system.localeName = "English_United States.1252";
    printing.addPrinter(kPrinterA);
    printing.addPrinter(kPrinterB);
    setSetting("Printers", "Available1", "1");
    setSetting("Printers", "Printer1", kPrinterA);
    setSetting("Printers", "Available2", "1");
    setSetting("Printers", "Printer2", kPrinterB);
    setSetting("PDF File", "yes", "1");
    setSetting("PDF File", "Folder", pdfFolder());
    setSetting("PDF File", "SameName.PDF", "1");
    setSetting("PDF File", "Overwrite", "0");
}

// Index is zero-based and the file name is one-based: page 0 is job1_p1.emf.
std::string EngineHarness::pagePath(int pageIndex) const {
    return spoolFolder() + "\\job1_p" + std::to_string(pageIndex + 1) + ".emf";
}

// The whole document is built first because writeEmfPage draws one page of it by index. A page is
// landscape when its index is in the set; three pages read "Page 1" to "Page 3".
void EngineHarness::writePages(int count, const std::set<int>& landscape) {
    submitter::Document document{L"Robust", {}};
    for (int page = 0; page < count; ++page) {
        document.pages.push_back({landscape.contains(page), {L"Page " + std::to_wstring(page + 1)}});
    }
    for (int page = 0; page < count; ++page) {
        ASSERT_TRUE(submitter::writeEmfPage(platform::widen(pagePath(page)), document, size_t(page), a4()))
            << pagePath(page);
    }
}

void EngineHarness::writeSpoolPdf() {
    testing_support::writeFile(spoolPdf(), "%PDF-1.4\n% the job's PDF\n%%EOF\n");
}

// This copies page index 1, so at least two pages must already be written. FALSE lets the copy
// replace an existing file.
void EngineHarness::writeOutsidePage() {
    createFolders(root / "Elsewhere");
    ASSERT_TRUE(::CopyFileA(pagePath(1).c_str(), outsidePage().c_str(), FALSE)) << "write the pages first";
}

// Count and the File0 to File{n-1} entries come from the same pageCount, and each entry is
// pagePath of its index.
std::string EngineHarness::soundJob(int pageCount) const {
    std::string text = "[Document]\r\nName=Quarterly report.docx\r\nPaperSize=9\r\nPaperSizeName=A4\r\n"
                       "PaperWidth=2100\r\nPaperLength=2970\r\nCopies=1\r\n[EMF]\r\nCount=" +
                       std::to_string(pageCount) + "\r\n";
    for (int page = 0; page < pageCount; ++page) {
        text += "File" + std::to_string(page) + "=" + pagePath(page) + "\r\n";
    }
    return text;
}

// Both paths are quoted on the command line so that spaces in the temporary root do not split
// them.
void EngineHarness::writeJob(const std::string& text) {
    testing_support::writeFile(jobFile(), text);
    shell.commandLine =
        L"\"" + platform::widen(system.program) + L"\" \"" + platform::widen(jobFile()) + L"\"";
}

void EngineHarness::writeSoundJob(int pageCount) {
    writePages(pageCount);
    writeSpoolPdf();
    writeJob(soundJob(pageCount));
}

void EngineHarness::setSetting(const char* section, const char* key, const std::string& value) {
    ASSERT_TRUE(settings::writeString(settingsFile(), section, key, value));
}

// The watchdog is scoped to this call, so it covers only runEngine.
int EngineHarness::run(std::string what) {
    testing_support::Watchdog limit(kRunLimit, std::move(what));
    return engine::runEngine(context);
}

// Documents that did not end are skipped, and so are pages that did not end. An ended document
// with no ended pages still gives an empty list.
std::vector<std::vector<std::string>> EngineHarness::printedPages(const std::string& printer) const {
    std::vector<std::vector<std::string>> printed;
    for (const auto& document : printing.documentsOf(printer)) {
        if (document.end != testing_support::PrintedDocument::End::Ended) {
            continue;
        }
        std::vector<std::string> pages;
        for (const auto& page : document.pages) {
            if (page.ended) {
                pages.push_back(page.metafile);
            }
        }
        printed.push_back(pages);
    }
    return printed;
}

// "header cut after 50 bytes" becomes "header_cut_after_50_bytes". The cast keeps isalnum defined
// for chars above 127.
std::string testName(const char* caseName) {
    std::string name;
    for (const char* c = caseName; *c != '\0'; ++c) {
        name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    }
    return name;
}

} // namespace robustness
