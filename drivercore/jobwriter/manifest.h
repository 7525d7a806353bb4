// The job manifest that the CUPS backend hands to the job writer: the job's title, copies and paper,
// its whole PDF and one converted file per page, in UTF-8 text, one "key=value" a line.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "drivercore/jobwriter/job_paper.h"

namespace drivercore {

inline constexpr std::string_view kManifestFirstLine = "tandora-job 1";
inline constexpr int kMaximumCopies = 9999;

struct ManifestPage {
    enum class Kind { Vector, Raster };
    Kind kind = Kind::Vector;
    // As the page is shown (turned already), in hundredths of a PostScript point: wider than high is
    // landscape.
    int widthPt100 = 0;
    int heightPt100 = 0;
    std::wstring
        file; // an EMF of pstoedit for a vector page, a 24-bit BMP of the whole page for a raster one
};

struct Manifest {
    std::wstring title;
    int copies = 1;
    Paper paper{};
    std::wstring pdf;
    std::vector<ManifestPage> pages;
};

// The manifest, or nothing with the first fault found in `error` (naming its line).
[[nodiscard]] std::optional<Manifest> parseManifest(std::string_view text, std::string& error);

} // namespace drivercore
