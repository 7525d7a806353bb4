// The last steps of writing a job: its job description file, its files under their names, the
// pre-converter, and the job description file's name last.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "drivercore/jobwriter/job_description_writer.h"
#include "drivercore/jobwriter/job_files.h"
#include "drivercore/jobwriter/job_report.h"
#include "platform/system.h"

namespace drivercore {

// Writes the job description file under its staging name, gives the pages and the PDF their final
// names, runs the pre-converter of the driver settings under `rootKey` with the staging job description
// file (its note goes into `notes`), and then gives the job description file its name, so that the job
// counts as waiting only when it is whole. The fault when a step fails, or kDiscarded when a file of
// the job was removed meanwhile; the job's files are then gone.
[[nodiscard]] std::optional<JobFault> finishJob(JobFiles& files, const JobDescription& job,
                                                const std::string& rootKey, platform::System& system,
                                                std::vector<std::string>& notes);

} // namespace drivercore
