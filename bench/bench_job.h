// The document the engine benchmarks print, as the submitter lays it out, and its job: EMF pages made
// once into a folder, then staged afresh for each engine run (the engine deletes what it printed).
#pragma once

#include <string>
#include <vector>

#include "tools/submitter/document.h"

namespace bench {

// The private CUPS printers every engine run prints on.
inline constexpr const char* kBenchPrinters[] = {"Tnd-PDF-A", "Tnd-PDF-B", "Tnd-PDF-C"};

// A text of `pages` A4 pages, thirty lines each, every tenth page landscape.
[[nodiscard]] submitter::Document benchDocument(int pages);
[[nodiscard]] const submitter::Paper& benchPaper();

// The file of page p (from 0) in a folder of pages.
[[nodiscard]] std::string pageFile(const std::string& folder, int pageIndex);

// Writes every page of the document as an EMF file into the folder; false when one cannot be written.
[[nodiscard]] bool writePageFiles(const std::string& folder, const submitter::Document& document);

// Copies the first `pages` page files into the spool folder and writes the job description file that
// names them; the job description file's path, or empty when a file cannot be written.
[[nodiscard]] std::string stageJob(const std::string& pagesFolder, const std::string& spoolFolder, int pages);

} // namespace bench
