// Writing the manifest the job writer reads.
#include "drivercore/backend/manifest.h"

#include <cmath>

namespace backend {

// Prefixes the Z: drive and turns every slash into a backslash, so /tmp/job/a.pdf becomes
// Z:\tmp\job\a.pdf; every other character passes through unchanged.
std::string windowsPath(std::string_view linuxPath) {
    std::string path = "Z:";
    for (const char c : linuxPath) {
        path += c == '/' ? '\\' : c;
    }
    return path;
}

std::string manifestText(const Manifest& manifest) {
    // The version line comes first, then the keys in a fixed order, with one page= line per page
    // after pdf=.
    std::string text = "tandora-job 1\n";
    text += "title=" + manifest.title + "\n";
    text += "copies=" + std::to_string(manifest.copies) + "\n";
    text += "paper-code=" + std::to_string(manifest.paper.code) + "\n";
    text += "paper-name=" + manifest.paper.formName + "\n";
    text += "paper-width=" + std::to_string(manifest.paper.width) + "\n";
    text += "paper-length=" + std::to_string(manifest.paper.length) + "\n";
    text += "pdf=" + windowsPath(manifest.pdf) + "\n";
    for (const ManifestPage& page : manifest.pages) {
        // Sizes are multiplied by 100 and rounded to whole numbers, so 612.0 is written as 61200
        // and 8.27 as 827.
        text += std::string("page=") + (page.mode == PageMode::Raster ? "raster " : "vector ") +
                std::to_string(std::lround(page.size.width * 100)) + " " +
                std::to_string(std::lround(page.size.height * 100)) + " " + windowsPath(page.file) + "\n";
    }
    return text;
}

} // namespace backend
