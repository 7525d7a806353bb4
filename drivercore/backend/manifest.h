// The job's hand-over to the Windows job writer: a UTF-8 file that names the job's title, copies,
// paper, PDF and pages (each page's size and the file the converter made of it).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "drivercore/backend/page_plan.h"
#include "drivercore/backend/papers.h"

namespace backend {

struct ManifestPage {
    PageMode mode;
    PageSize size;
    std::string file; // a Linux path
};

struct Manifest {
    std::string title;
    int copies = 1;
    Paper paper;
    std::string pdf; // a Linux path
    std::vector<ManifestPage> pages;
};

// The path as a Windows program under Wine sees it: the Z: drive is the Linux root.
[[nodiscard]] std::string windowsPath(std::string_view linuxPath);

// The text of the manifest file ("tandora-job 1", then one key=value a line).
[[nodiscard]] std::string manifestText(const Manifest& manifest);

} // namespace backend
