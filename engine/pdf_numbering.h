// Delivery under the numbering rule: the first free name of "report.pdf", "report(1).pdf", ...
#pragma once

#include <windows.h>

#include <string>

namespace engine {

// A destination that answers "exists" to every candidate would otherwise keep the engine, and every
// job waiting behind it, numbering for ever.
inline constexpr int kHighestPdfNumber = 9999;

struct PdfMove {
    std::string destination; // the last one tried
    DWORD status = ERROR_SUCCESS;
};

// Moves the source to the folder under the base name, numbering while the name is taken; the status
// is ERROR_SUCCESS when the file arrived, the last error otherwise.
[[nodiscard]] PdfMove moveNumbered(const std::string& source, const std::string& folder,
                                   const std::string& base, int highestNumber = kHighestPdfNumber);

} // namespace engine
