// The objects of a PDF that its delivered form changes, read with qpdf's JSON output: the trailer, the
// document catalog and the document information, as qpdf's JSON (version 2) shows them.
#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "drivercore/backend/tool_step.h"

namespace backend {

struct PdfObjects {
    long maxObjectId = 0;       // the highest object number in use
    nlohmann::json trailer;     // the trailer dictionary
    std::string catalogId;      // "1 0 R"
    nlohmann::json catalog;     // the catalog dictionary
    nlohmann::json information; // the document information dictionary; null when there is none
};

// Runs qpdf twice on the PDF: the trailer, then the catalog and the document information it names.
// Nothing when qpdf fails (`step` says why) or shows no catalog (a Failed step).
[[nodiscard]] std::optional<PdfObjects> readPdfObjects(const std::string& pdf, const std::string& workFolder,
                                                       int pages, StepOutcome& step);

} // namespace backend
