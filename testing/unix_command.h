// Reaching the Linux side from a Windows test under Wine: path conversion and running Unix programs
// (Wine starts an ELF program given to CreateProcess), such as pdftotext on a printed PDF.
#pragma once

#include <chrono>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace testing_support {

// "Z:\tmp\x" <-> "/tmp/x"; other drives through Wine's own mapping.
[[nodiscard]] std::string unixPath(const std::string& windowsPath);
[[nodiscard]] std::string windowsPath(const std::string& unixPath);

// Runs `/bin/sh -c COMMAND` with standard output and error into a file; the exit code, or -1
// when it could not start or did not end within the time limit (then it is killed).
int runUnix(const std::string& command, std::string* output = nullptr,
            std::chrono::milliseconds limit = std::chrono::seconds(60));

// Shell quoting of one word.
[[nodiscard]] std::string shellQuote(const std::string& word);

// The build tree (TND_BUILD_DIR, set by scripts/wine-run) as a Windows path.
[[nodiscard]] std::string buildTree();

// The PDF files of a folder (full Windows paths).
[[nodiscard]] std::set<std::string> pdfFiles(const std::string& folder);

// Waits until a PDF that is not in `known` appears in the folder and stops growing.
[[nodiscard]] std::optional<std::string>
waitForNewPdf(const std::string& folder, const std::set<std::string>& known,
              std::chrono::milliseconds limit = std::chrono::seconds(30));

// The text pdftotext finds in the PDF (empty when it fails).
[[nodiscard]] std::string pdfText(const std::string& pdfWindowsPath);

// What pdfinfo reports of the PDF (with `options` such as "-upw SECRET"), or "exit N: OUTPUT" when it fails,
// so that a failed check shows both.
[[nodiscard]] std::string pdfInfo(const std::string& pdfWindowsPath, const std::string& options = "");
// One field of pdfinfo's report ("Author", "Page size", ...), without the blanks that align it; a text
// saying so when the report has no such field.
[[nodiscard]] std::string infoField(const std::string& info, const std::string& field);

// The number of pages (pdfinfo); 0 when it fails.
[[nodiscard]] int pdfPageCount(const std::string& pdfWindowsPath);

// One word that pdftotext -bbox finds on a page, with its box in points from the page's top left.
struct PdfWord {
    std::string text;
    double xMin = 0;
    double yMin = 0;
    double xMax = 0;
    double yMax = 0;
};

// The words of one page (from 1); empty when pdftotext fails. Text drawn sideways gives boxes
// higher than wide: that is how a landscape page turned onto a portrait sheet shows.
[[nodiscard]] std::vector<PdfWord> pdfWords(const std::string& pdfWindowsPath, int page);

// Adds or removes a queue of the private CUPS for a while (scripts/cups.sh add-queue|remove-queue
// NAME); the script's exit code, and what it said in `output`.
int cupsQueue(const std::string& action, const std::string& name, std::string* output = nullptr);

// A further queue whose default paper is PAPER (a PageSize name of the generic PDF printer's PPD,
// such as "Letter") and whose printable area lies MARGIN points inside every edge of the sheet.
int addCupsQueue(const std::string& name, const std::string& paper, int marginPoints,
                 std::string* output = nullptr);

// The output folder of one private CUPS printer.
[[nodiscard]] std::string cupsOutputFolder(const std::string& printer);

} // namespace testing_support
