// The PDF the job delivers when the PDF converter is on: the laid-out PDF in grey, with the document
// information, page layout and page mode of the settings, and protected as they say.
#pragma once

#include <functional>
#include <string>

#include "drivercore/backend/job_settings.h"
#include "drivercore/backend/process.h"
#include "drivercore/backend/tool_step.h"

namespace backend {

struct DeliveredPdf {
    StepOutcome step; // how the last tool ended; the PDF is there when it is done
    std::string path; // the delivered PDF: `output`, or the source itself when nothing changes it
};

// Makes the delivered PDF of `source` (`pages` pages) into `output`: Ghostscript's pdfwrite turns it
// grey when asked; qpdf then writes the document information and catalog (a JSON update) and
// encrypts, its arguments from a private file of the work folder when they hold passwords. `watch`
// sees each command before it runs.
[[nodiscard]] DeliveredPdf makeDeliveredPdf(const std::string& source, const std::string& workFolder,
                                            int pages, const PdfJobSettings& pdf, const std::string& output,
                                            const std::function<void(const Command&)>& watch = {});

} // namespace backend
