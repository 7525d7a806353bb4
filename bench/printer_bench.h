// What the benchmarks on the private CUPS printers share: the document's EMF pages made once, the Wine
// user's settings with the three printers in slots 1 to 3 (their defaults saved as their properties),
// and each program run checked by the PDFs the printers wrote.
#pragma once

#include <memory>
#include <string>

#include "bench/child_run.h"
#include "bench/printer_outputs.h"
#include "testing/temp_folder.h"
#include "testing/user_settings_folder.h"

namespace bench {

class PrinterBench {
public:
    // The document of `pages` pages, its page files made in a new folder below the temporary folder.
    explicit PrinterBench(int pages);

    // Empty when everything is in place, else what is not.
    [[nodiscard]] const std::string& failure() const { return failure_; }

    // Stages a job of the first `pages` pages in the spool folder (the engine deletes what it printed).
    [[nodiscard]] bool stageEngineJob(int pages);
    // Tandora.exe on the staged job; the bare player and the renderer on the same pages and printers.
    [[nodiscard]] ChildRun runEngine();
    [[nodiscard]] ChildRun runBarePlayer(int pages);
    [[nodiscard]] ChildRun runRenderer(int pages);

    // After a run, outside its time: waits until the printers have written everything, checks that each
    // printed one PDF of `pages` pages, and removes them. The figure, or -1 after saying what went wrong.
    [[nodiscard]] double checked(const ChildRun& run, double figure, int pages, const char* program);

private:
    testing_support::TempFolder root_;
    std::string pagesFolder_;
    std::string spoolFolder_;
    std::string jobFile_;
    testing_support::UserSettingsFolder settings_;
    std::unique_ptr<PrinterOutputs> outputs_;
    std::string failure_;
};

// The three printers as command-line arguments.
[[nodiscard]] std::string printerArguments();

} // namespace bench
