// The papers a job can be submitted on: paper code, the form name Windows knows them by, and size.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace submitter {

struct Paper {
    short code;            // DMPAPER_*
    std::string formName;  // "PaperSizeName" of the job description file
    std::string shortName; // what the command line accepts besides the form name
    int width;             // tenths of a millimetre, portrait
    int length;
};

[[nodiscard]] const std::vector<Paper>& knownPapers();
// By form name or short name, without regard to case.
[[nodiscard]] std::optional<Paper> findPaper(std::string_view name);
// "A3, A4, ..." for messages.
[[nodiscard]] std::string paperNames();

} // namespace submitter
