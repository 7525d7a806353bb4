// Writing the job description file: the document's name, paper and copies, and its page files.
#pragma once

#include <string>
#include <vector>

#include "drivercore/jobwriter/job_paper.h"

namespace drivercore {

struct JobDescription {
    std::wstring documentName;
    Paper paper;
    int copies = 1;
    std::vector<std::string> pageFiles; // full paths, in page order
};

// Every key of the format, through the private-profile functions in the ANSI code page. False, with
// the last error, when a value cannot be written.
[[nodiscard]] bool writeJobDescription(const std::string& path, const JobDescription& job);

} // namespace drivercore
