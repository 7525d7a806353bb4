// Setting up the real queue "Tandora" for a test suite, sending jobs and following them to the PDFs.
#include "virtual_printer.h"

#include <cstdlib>
#include <memory>
#include <sstream>
#include <thread>

#include "testing/temp_folder.h"
#include "testing/unix_command.h"

namespace e2e {

namespace {

using namespace std::chrono_literals;
using testing_support::shellQuote;
using testing_support::unixPath;

// The third slot printer, a CUPS queue that SetUpTestSuite adds with Letter paper and
// TearDownTestSuite removes again.
constexpr char kLetterPrinter[] = "Tnd-Letter-VP";

// A function-local static keeps the user's PDF folder alive across every test of the suite.
// SetUpTestSuite creates it, TearDownTestSuite resets it, and pdfFolder answers an empty string
// while it is null.
std::unique_ptr<testing_support::TempFolder>& pdfFolderHolder() {
    static std::unique_ptr<testing_support::TempFolder> folder;
    return folder;
}

// Both the script path and the build tree's Unix path are shell-quoted, but `arguments` is
// appended as it stands, so callers must quote anything in it that needs quoting.
std::string cupsScript(const std::string& arguments) {
    return shellQuote(std::string(TND_SOURCE_DIR) + "/scripts/cups.sh") + " " +
           shellQuote(unixPath(testing_support::buildTree())) + " " + arguments;
}

// Drops trailing line ends and spaces. The output of "id -un" ends in a newline, so "tnd\n"
// becomes "tnd" before it is passed as the user-setup argument.
std::string trimmed(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) {
        text.pop_back();
    }
    return text;
}

} // namespace

// Each failing step records its reason in problem_ and returns, and SetUp then fails every test
// with that reason. problem_ is cleared first because it is a static shared with later suites.
void VirtualPrinter::SetUpTestSuite() {
    ProductInUse::SetUpTestSuite();
    problem_.clear();
    if (testing_support::buildTree().empty()) {
        problem_ = "no build tree";
        return;
    }
    std::string output;
    std::string user;
    // The || short-circuits: if "id -un" fails, the CUPS script never runs and `output` stays
    // empty.
    if (testing_support::runUnix("id -un", &user) != 0 ||
        testing_support::runUnix(
            cupsScript("add-tandora") + " && " + cupsScript("user-setup " + trimmed(user)), &output) != 0) {
        problem_ = "cannot set up the queue Tandora: " + output;
        return;
    }
    if (testing_support::addCupsQueue(kLetterPrinter, "Letter", 18, &output) != 0) {
        problem_ = "cannot add " + std::string(kLetterPrinter) + ": " + output;
        return;
    }
    pdfFolderHolder() = std::make_unique<testing_support::TempFolder>();
    std::vector<std::string> settings{"[Printers]"};
    // Slots are numbered from 1, so slot printer index 0 gives Printer1, Available1 and prop1.
    for (size_t i = 0; i < slotPrinters().size(); ++i) {
        const std::string slot = std::to_string(i + 1);
        settings.push_back("Printer" + slot + "=" + slotPrinters()[i]);
        settings.push_back("Available" + slot + "=1");
        settings.push_back("prop" + slot + "=0");
    }
    for (const std::string& line :
         {std::string("[PDF File]"), std::string("yes=1"), "Folder=" + pdfFolder(),
          std::string("SameName.PDF=1"), std::string("yyyymmddmm.PDF=0"), std::string("Overwrite=0"),
          std::string("Seqnumber=1"), std::string("[Interactive Mode]"), std::string("Enable=0")}) {
        settings.push_back(line);
    }
    // Written after the PDF folder exists, because the "Folder=" line reads its path.
    writeSettings(settings);
}

// Cancels the queue's jobs before deleting the queue and ignores both exit codes. The PDF folder
// goes before the base class removes the installation.
void VirtualPrinter::TearDownTestSuite() {
    testing_support::runUnix("cancel -a Tandora; lpadmin -x Tandora");
    testing_support::cupsQueue("remove-queue", kLetterPrinter);
    pdfFolderHolder().reset();
    ProductInUse::TearDownTestSuite();
}

void VirtualPrinter::SetUp() {
    ProductInUse::SetUp();
    // An ASSERT in SetUp ends the test before it sends anything, and emptySpoolFolder then runs
    // only for a suite that is set up.
    ASSERT_EQ(problem_, "");
    emptySpoolFolder();
}

const std::vector<std::string>& VirtualPrinter::slotPrinters() {
    static const std::vector<std::string> printers{"Tnd-PDF-A", "Tnd-Margins", kLetterPrinter};
    return printers;
}

std::string VirtualPrinter::pdfFolder() {
    return pdfFolderHolder() ? pdfFolderHolder()->path() : std::string();
}

// Each command gets a 120 second limit.
int VirtualPrinter::send(const std::string& command, std::string* output) {
    return testing_support::runUnix(command, output, 120s);
}

// The snapshot is taken before sending, so PDFs already present are not taken for this job's.
// EXPECT rather than ASSERT lets awaitJobs still run and return empty fields after its time limit.
PrintedJob VirtualPrinter::print(const std::string& lpArguments) {
    const Snapshot before = snapshot();
    std::string output;
    EXPECT_EQ(send("lp -d Tandora " + lpArguments, &output), 0) << output;
    return awaitJobs(before);
}

VirtualPrinter::Snapshot VirtualPrinter::snapshot() {
    Snapshot now;
    for (const std::string& printer : slotPrinters()) {
        now.printers[printer] = testing_support::pdfFiles(testing_support::cupsOutputFolder(printer));
    }
    now.delivered = testing_support::pdfFiles(pdfFolder());
    return now;
}

// `before.printers.at(printer)` throws for a printer the snapshot did not list, so `printer` must
// be one of slotPrinters().
std::set<std::string> VirtualPrinter::newPdfs(const Snapshot& before, const std::string& printer) {
    std::set<std::string> fresh;
    for (const std::string& pdf : testing_support::pdfFiles(testing_support::cupsOutputFolder(printer))) {
        if (before.printers.at(printer).count(pdf) == 0) {
            fresh.insert(pdf);
        }
    }
    return fresh;
}

// `complete` checks only the slot printers' folders, each needing at least `jobs` new PDFs.
PrintedJob VirtualPrinter::awaitJobs(const Snapshot& before, int jobs, std::chrono::seconds limit) {
    PrintedJob job;
    const auto end = std::chrono::steady_clock::now() + limit;
    auto complete = [&] {
        for (const std::string& printer : slotPrinters()) {
            if (newPdfs(before, printer).size() < static_cast<size_t>(jobs)) {
                return false;
            }
        }
        return true;
    };
    // Done when every printer has its PDFs and no engine has run for a while (the PDF comes last).
    int quietChecks = 0;
    // The loop ends at the deadline or after 8 consecutive quiet checks 250 ms apart, which is
    // about 2 seconds. Any check that finds an engine running or a printer short of PDFs resets
    // the count to 0.
    while (std::chrono::steady_clock::now() < end && quietChecks < 8) {
        // Only boxes owned by a running Tandora.exe are recorded and dismissed; boxes of other
        // processes are left open.
        for (const auto& box : automation::messageBoxes(0)) {
            for (const DWORD engine : automation::processesNamed(L"Tandora.exe")) {
                if (box.processId == engine) {
                    job.boxes.push_back(box);
                    automation::answerMessageBox(box, automation::dismissingButton(box));
                }
            }
        }
        const bool engines = !automation::processesNamed(L"Tandora.exe").empty();
        quietChecks = complete() && !engines ? quietChecks + 1 : 0;
        std::this_thread::sleep_for(250ms);
    }
    for (const std::string& printer : slotPrinters()) {
        const auto fresh = newPdfs(before, printer);
        // cups-pdf names files by job title and number; the newest is the one with the latest write.
        std::string newest;
        // Files whose attributes cannot be read are skipped. The `newest.empty()` test lets the
        // first readable file win against the zeroed time. A printer with no new PDF maps to "".
        FILETIME newestTime{};
        for (const std::string& pdf : fresh) {
            WIN32_FILE_ATTRIBUTE_DATA data{};
            if (::GetFileAttributesExA(pdf.c_str(), GetFileExInfoStandard, &data) &&
                (newest.empty() || ::CompareFileTime(&data.ftLastWriteTime, &newestTime) > 0)) {
                newest = pdf;
                newestTime = data.ftLastWriteTime;
            }
        }
        job.printed[printer] = newest;
    }
    // Takes the last new file in the order pdfFiles lists them, not the newest by time.
    for (const std::string& pdf : testing_support::pdfFiles(pdfFolder())) {
        if (before.delivered.count(pdf) == 0) {
            job.delivered = pdf;
        }
    }
    return job;
}

// In lpstat's listing, a job's header line starts without whitespace and its detail lines are
// indented. Each header sets inJob, so the indented lines that follow go to the job whose header
// matched.
std::string VirtualPrinter::jobStatus(const std::string& jobId) {
    std::string output;
    testing_support::runUnix("lpstat -W all -l -o Tandora", &output);
    std::istringstream lines(output);
    std::string line;
    std::string status;
    bool inJob = false;
    while (std::getline(lines, line)) {
        if (!line.empty() && line[0] != '\t' && line[0] != ' ') {
            // Matching the id plus a space keeps "Tandora-1" from taking "Tandora-12 ...".
            inJob = line.compare(0, jobId.size() + 1, jobId + " ") == 0;
        }
        if (inJob) {
            status += line + "\n";
        }
    }
    return status;
}

// With "request id is Tandora-12 (1 file(s))", start is 14 and the next space is at 24, which
// yields the 10 characters "Tandora-12". If no space follows, npos minus start makes substr take
// the rest of the text.
std::string VirtualPrinter::jobIdOf(const std::string& lpOutput) {
    const std::string marker = "request id is ";
    const size_t at = lpOutput.find(marker);
    if (at == std::string::npos) {
        return {};
    }
    const size_t start = at + marker.size();
    return lpOutput.substr(start, lpOutput.find(' ', start) - start);
}

// Polls every 300 ms and returns false once the limit passes without a match.
bool VirtualPrinter::waitForJobStatus(const std::string& jobId, const std::string& text,
                                      std::chrono::seconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        if (jobStatus(jobId).find(text) != std::string::npos) {
            return true;
        }
        std::this_thread::sleep_for(300ms);
    }
    return false;
}

// compare writes its metric to stderr, hence 2>&1, and "null:" discards the difference image. The
// closing "; true" makes the script's exit code 0, so a failed step shows up as output without '('
// and gives -1.
double VirtualPrinter::pageDifference(const std::string& originalUnixPath, int originalPage,
                                      const std::string& printedWindowsPath, int printedPage,
                                      int quarterTurns) {
    testing_support::TempFolder folder;
    const std::string work = unixPath(folder.path());
    const std::string script =
        "cd " + shellQuote(work) + " && pdftoppm -r 60 -gray -singlefile -f " + std::to_string(originalPage) +
        " -l " + std::to_string(originalPage) + " " + shellQuote(originalUnixPath) +
        " original && pdftoppm -r 60 -gray -singlefile -f " + std::to_string(printedPage) + " -l " +
        std::to_string(printedPage) + " " + shellQuote(unixPath(printedWindowsPath)) +
        " printed && convert printed.pgm -rotate " + std::to_string(90 * quarterTurns) +
        " +repage -resize 50% turned.pgm && convert original.pgm -resize 50% small.pgm && "
        "compare -metric RMSE small.pgm turned.pgm null: 2>&1; true";
    std::string output;
    if (testing_support::runUnix(script, &output) != 0) {
        return -1;
    }
    // "1234.5 (0.0188)": the normalised value in brackets.
    const size_t open = output.find('(');
    // atof stops at ')', so "1234.5 (0.0188)" gives 0.0188.
    return open == std::string::npos ? -1 : std::atof(output.c_str() + open + 1);
}

// The path is built from the compile-time source folder and is not checked to exist.
std::string VirtualPrinter::document(const std::string& name) {
    return std::string(TND_SOURCE_DIR) + "/testing/documents/" + name;
}

} // namespace e2e
