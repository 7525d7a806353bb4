// The virtual printer as its users meet it: the product installed in the test prefix, the real queue
// "Tandora" of the private CUPS with its backend, a user set-up for the test's user, and jobs sent by
// real clients (lp, ipptool, a Windows program) followed to the PDFs of the slot printers.
#pragma once

#include <chrono>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "product_in_use.h"
#include "testing/automation.h"

namespace e2e {

// What became of one job on the slot printers and in the user's PDF folder.
struct PrintedJob {
    std::map<std::string, std::string> printed;    // slot printer -> its new PDF (Windows path), or empty
    std::string delivered;                         // the new PDF in the user's folder, or empty
    std::vector<automation::MessageBoxInfo> boxes; // every message box of an engine meanwhile
};

class VirtualPrinter : public ProductInUse {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;

    // The slot printers of the suite: Tnd-PDF-A (A4), Tnd-Margins (A4, margins), a US Letter printer.
    static const std::vector<std::string>& slotPrinters();
    // The user's PDF folder (Windows path).
    static std::string pdfFolder();

    // Sends one job with `lp -d Tandora ARGUMENTS` and waits until it has printed (awaitJobs).
    static PrintedJob print(const std::string& lpArguments);
    // Runs a Unix command line (lp, ipptool, ...) that sends jobs; its exit code and output.
    static int send(const std::string& command, std::string* output = nullptr);
    // The PDFs and delivered files that are there now, to tell the new ones later.
    struct Snapshot {
        std::map<std::string, std::set<std::string>> printers;
        std::set<std::string> delivered;
    };
    static Snapshot snapshot();
    // Waits until every slot printer has `jobs` new PDFs (and the PDF folder as many) and no engine runs
    // any more, answering the engines' message boxes as a user would; the last job's files.
    static PrintedJob awaitJobs(const Snapshot& before, int jobs = 1,
                                std::chrono::seconds limit = std::chrono::seconds(180));
    // New PDFs of one slot printer since the snapshot.
    static std::set<std::string> newPdfs(const Snapshot& before, const std::string& printer);

    // The job's line of `lpstat -W all -l -o` and the lines below it (its status and alerts).
    static std::string jobStatus(const std::string& jobId);
    // "Tandora-12" from lp's "request id is Tandora-12 (1 file(s))".
    static std::string jobIdOf(const std::string& lpOutput);
    // Waits until the job's state lines contain the text.
    static bool waitForJobStatus(const std::string& jobId, const std::string& text,
                                 std::chrono::seconds limit = std::chrono::seconds(90));

    // How far a printed page is from the original page: the root mean square difference of their
    // grey renderings at 60 dpi scaled to 30 dpi (0 equal, 1 black against white; the scaling keeps a
    // printer's hairline as thin as it prints), the printed page turned by `quarterTurns` first; -1
    // when it cannot be measured.
    static double pageDifference(const std::string& originalUnixPath, int originalPage,
                                 const std::string& printedWindowsPath, int printedPage, int quarterTurns);

    // A test document of testing/documents, as a Unix path.
    static std::string document(const std::string& name);

    static inline std::string problem_; // why the suite cannot run, or empty
};

} // namespace e2e
