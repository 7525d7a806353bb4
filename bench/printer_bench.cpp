// What the benchmarks on the private CUPS printers share: pages, settings, checked program runs.
#include "bench/printer_bench.h"

#include <windows.h>

#include <cstdio>

#include "bench/bench_job.h"
#include "bench/slot_settings.h"
#include "testing/program.h"
#include "testing/unix_command.h"

namespace bench {

namespace {
// A run of 1000 pages on three printers under a loaded machine stays well below this.
constexpr std::chrono::minutes kRunLimit{15};
} // namespace

// Joins the printer names with one space between each pair and none before the first, so printers
// A, B and C give "A B C"; an empty printer list gives an empty string.
std::string printerArguments() {
    std::string arguments;
    for (const char* printer : kBenchPrinters) {
        arguments.append(arguments.empty() ? "" : " ").append(printer);
    }
    return arguments;
}

// The folders can be built from root_ here because root_ is declared before them in the class.
// Each step below returns as soon as it fails, so failure_ holds the first problem and the later
// steps never run.
PrinterBench::PrinterBench(int pages) : pagesFolder_(root_ / "pages"), spoolFolder_(root_ / "Output") {
    testing_support::createFolders(pagesFolder_);
    testing_support::createFolders(spoolFolder_);
    if (!writePageFiles(pagesFolder_, benchDocument(pages))) {
        failure_ = "cannot write the page files into " + pagesFolder_;
        return;
    }
    // writeSlotSettings returns an empty string on success; true makes it save each printer's
    // current default device mode as that slot's properties.
    failure_ =
        writeSlotSettings(settings_.path(), {std::begin(kBenchPrinters), std::end(kBenchPrinters)}, true);
    if (!failure_.empty()) {
        return;
    }
    // This is built only after the pages and settings exist: the constructor notes the PDFs
    // already in the printers' folders, and only PDFs that appear after this point count as a
    // run's output.
    outputs_ = std::make_unique<PrinterOutputs>(
        std::vector<std::string>{std::begin(kBenchPrinters), std::end(kBenchPrinters)});
    // Starts every measurement from a scheduler with no jobs left.
    if (!outputs_->waitUntilIdle()) {
        failure_ = "the private CUPS does not answer or does not get idle";
    }
}

// stageJob gives an empty path when it fails; runEngine passes jobFile_ on, so this must succeed
// before runEngine is called.
bool PrinterBench::stageEngineJob(int pages) {
    jobFile_ = stageJob(pagesFolder_, spoolFolder_, pages);
    return !jobFile_.empty();
}

ChildRun PrinterBench::runEngine() {
    // The job path is quoted so that a path with spaces reaches the engine as one argument.
    return runChild(automation::siblingCommand("Tandora.exe", "\"" + jobFile_ + "\""), kRunLimit);
}

// Arguments are the quoted pages folder, the page count and the printers, for example
// "\"...\\pages\" 10 A B C".
ChildRun PrinterBench::runBarePlayer(int pages) {
    return runChild(automation::siblingCommand("bare_player.exe", "\"" + pagesFolder_ + "\" " +
                                                                      std::to_string(pages) + " " +
                                                                      printerArguments()),
                    kRunLimit);
}

ChildRun PrinterBench::runRenderer(int pages) {
    return runChild(
        automation::siblingCommand("render_print.exe", std::to_string(pages) + " " + printerArguments()),
        kRunLimit);
}

// Keeps only the first problem, checked in this order: the run's own failure, replaced by a
// scheduler that never gets idle, then the number of PDFs against the number of printers, then
// each PDF's page count.
double PrinterBench::checked(const ChildRun& run, double figure, int pages, const char* program) {
    std::string problem = run.failure;
    if (!outputs_->waitUntilIdle()) {
        problem = "the printers did not finish";
    }
    const std::vector<std::string> pdfs = outputs_->newPdfs();
    if (problem.empty() && pdfs.size() != std::size(kBenchPrinters)) {
        problem = std::to_string(pdfs.size()) + " PDFs arrived instead of " +
                  std::to_string(std::size(kBenchPrinters));
    }
    // The problem.empty() test keeps the first page-count mismatch; later PDFs are not reported.
    for (const auto& pdf : pdfs) {
        if (problem.empty() && testing_support::pdfPageCount(pdf) != pages) {
            problem = pdf + " has " + std::to_string(testing_support::pdfPageCount(pdf)) +
                      " pages instead of " + std::to_string(pages);
        }
    }
    // Runs whether or not the check passed, so the next check counts only the PDFs from its own
    // run.
    outputs_->removeNewPdfs();
    if (!problem.empty()) {
        std::fprintf(stderr, "%s: %s\n", program, problem.c_str());
        return -1;
    }
    return figure;
}

} // namespace bench
