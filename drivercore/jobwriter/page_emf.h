// One page of the job as the spool's EMF page file: the job's paper in the page's orientation as the
// frame, and the converted page drawn onto it, fitted whole and centred.
#pragma once

#include <optional>
#include <string>

#include "drivercore/jobwriter/job_paper.h"
#include "drivercore/jobwriter/job_report.h"
#include "drivercore/jobwriter/line_widths.h"
#include "drivercore/jobwriter/manifest.h"
#include "platform/system.h"

namespace drivercore {

// Records `page` into a new EMF at `path` (the screen as its reference device), the pens of a vector
// page bounded by `lines`. A page file that is missing or damaged is kBadInput and nothing is made; a
// file that cannot be written is kNotWritten.
[[nodiscard]] std::optional<JobFault> writePageEmf(const std::wstring& path, const ManifestPage& page,
                                                   const Paper& paper, const std::wstring& title,
                                                   platform::System& system, const LineWidths& lines = {});

} // namespace drivercore
