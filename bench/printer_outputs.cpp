// The private CUPS printers' side of a benchmark run: idle waits and the removal of the run's PDFs.
#include "bench/printer_outputs.h"

#include <windows.h>

#include <thread>

#include "testing/unix_command.h"

namespace bench {

// Stores each printer's output folder and adds every PDF already in it to known_; newPdfs later
// compares full paths against this set.
PrinterOutputs::PrinterOutputs(const std::vector<std::string>& printers) {
    for (const auto& printer : printers) {
        folders_.push_back(testing_support::cupsOutputFolder(printer));
        const auto pdfs = testing_support::pdfFiles(folders_.back());
        known_.insert(pdfs.begin(), pdfs.end());
    }
}

// Waiting first means PDFs that are still being written when the owner goes away are deleted as
// well.
PrinterOutputs::~PrinterOutputs() {
    waitUntilIdle();
    removeNewPdfs();
}

// Polls lpstat -o on the private CUPS socket every 200 ms. The scheduler counts as idle only when
// the command succeeds and prints nothing but spaces and line breaks; a failing lpstat is retried
// until the limit, then false.
bool PrinterOutputs::waitUntilIdle(std::chrono::milliseconds limit) {
    const std::string socket = testing_support::unixPath(testing_support::buildTree()) + "/cups/cups.sock";
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        std::string jobs;
        if (testing_support::runUnix("CUPS_SERVER=" + testing_support::shellQuote(socket) + " lpstat -o",
                                     &jobs) == 0 &&
            jobs.find_first_not_of(" \r\n") == std::string::npos) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    return false;
}

std::vector<std::string> PrinterOutputs::newPdfs() const {
    std::vector<std::string> made;
    for (const auto& folder : folders_) {
        for (const auto& pdf : testing_support::pdfFiles(folder)) {
            if (known_.count(pdf) == 0) {
                made.push_back(pdf);
            }
        }
    }
    return made;
}

// known_ is left unchanged; the deleted files simply no longer appear in the folders.
void PrinterOutputs::removeNewPdfs() {
    for (const auto& pdf : newPdfs()) {
        ::DeleteFileA(pdf.c_str());
    }
}

} // namespace bench
