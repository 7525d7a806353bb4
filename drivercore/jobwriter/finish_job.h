// The last step of writing a job: its job description file, then every staged file under its name.
#pragma once

#include <optional>
#include <string>

#include "drivercore/jobwriter/job_description_writer.h"
#include "drivercore/jobwriter/job_files.h"
#include "platform/system.h"

namespace drivercore {

// Writes the job description file under its staging name and commits the job; the reason when either
// fails (the job's files are then gone).
[[nodiscard]] std::optional<std::string> finishJob(JobFiles& files, const JobDescription& job,
                                                   platform::System& system);

} // namespace drivercore
