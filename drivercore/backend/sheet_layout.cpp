// Running pdftopdf and qpdf for pages per sheet.
#include "drivercore/backend/sheet_layout.h"

#include <filesystem>

namespace backend {

StepOutcome layOutSheets(const std::string& pdf, const std::string& work, int pages, const SheetPlan& plan,
                         bool borders, const std::string& output) {
    const std::string sheets = work + "/sheets.pdf";
    const std::string log = work + "/layout.log";
    // A CUPS filter's arguments: job, user, title, copies, options, file; the PDF on standard output.
    const Command layOut{{kPdftopdf, "1", "tandora", "job", "1", pdftopdfOptions(plan, borders), pdf},
                         {"PATH=/usr/bin:/bin", "TMPDIR=" + work, "LANG=C"},
                         sheets,
                         log,
                         std::chrono::seconds(60 + pages),
                         {}};
    StepOutcome step = runStep(layOut, "pdftopdf");
    if (step.done()) {
        // pdftopdf marks sheets of 2 and 6 pages to be turned onto the paper it was given; the sheet
        // as laid out is the one that is printed.
        const Command upright{{"qpdf", "--warning-exit-0", sheets, "--rotate=0:1-z", "--", output},
                              {},
                              "/dev/null",
                              log,
                              std::chrono::seconds(60 + pages / 4),
                              {}};
        step = runStep(upright, "qpdf");
    }
    std::error_code ignored;
    std::filesystem::remove(sheets, ignored);
    if (step.done()) {
        std::filesystem::remove(log, ignored);
    }
    return step;
}

} // namespace backend
