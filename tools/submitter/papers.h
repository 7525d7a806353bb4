// The papers a job can be submitted on: paper code, the form name Windows knows them by, and size, as
// the job description file names them, and the short name the command line takes.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "drivercore/jobwriter/job_paper.h"

namespace submitter {

struct Paper : drivercore::Paper {
    std::string shortName; // what the command line accepts besides the form name
};

[[nodiscard]] const std::vector<Paper>& knownPapers();
// By form name or short name, without regard to case.
[[nodiscard]] std::optional<Paper> findPaper(std::string_view name);
// "A3, A4, ..." for messages.
[[nodiscard]] std::string paperNames();

} // namespace submitter
