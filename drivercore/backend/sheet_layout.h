// Laying the job's pages out several to a sheet with CUPS's own pdftopdf filter, before the pages are
// converted, so that the printed pages and the delivered PDF are alike.
#pragma once

#include <string>

#include "drivercore/backend/sheet_plan.h"
#include "drivercore/backend/tool_step.h"

namespace backend {

// Where Debian's cups-filters installs the filter.
inline constexpr char kPdftopdf[] = "/usr/lib/cups/filter/pdftopdf";

// The PDF `pdf` of `pages` pages laid out as planned into `output`: pdftopdf (in an environment of its
// own, so that the queue's PPD in the backend's environment does not choose its paper), then qpdf
// sets every sheet upright as laid out. pdftopdf's temporary files go to the work folder.
[[nodiscard]] StepOutcome layOutSheets(const std::string& pdf, const std::string& workFolder, int pages,
                                       const SheetPlan& plan, bool borders, const std::string& output);

} // namespace backend
