// The job description file that the virtual printer leaves for each job: its keys, defaults and limits.
#pragma once

#include <string>
#include <vector>

namespace engine {

inline constexpr char kNoDocumentName[] = "None name";
inline constexpr size_t kDocumentNameLimit = 259; // "Document" "Name"
inline constexpr size_t kPaperSizeNameRead = 63;  // "Document" "PaperSizeName" as read
inline constexpr size_t kFormNameLimit = 31;      // what fits dmFormName with its terminating zero
inline constexpr size_t kPageFileLimit = 259;     // "EMF" "File%d"

// What the main flow reads ("Name", "PaperSize" with default 0, "Count").
struct JobHeader {
    std::string documentName; // "None name" when missing or empty
    int pageCount = 0;        // never negative
    int paperCode = 0;
};

// What playback reads for the device mode ("PaperSize" with default 9 here).
struct JobPaper {
    int paperCode = 9;
    std::string formName = "A4"; // at most 31 characters
    int paperWidth = 0;          // tenths of a millimetre
    int paperLength = 0;
    int copies = 1;
};

[[nodiscard]] JobHeader readJobHeader(const std::string& jobFile);
[[nodiscard]] JobPaper readJobPaper(const std::string& jobFile);

// "EMF" "File%d" for page index p; empty when missing.
[[nodiscard]] std::string readPageFile(const std::string& jobFile, int pageIndex);

// The page files of pages 0 ... pageCount - 1 in order, ending before the first missing or empty entry
// (playback stops there), so that a page count beyond the entries costs nothing.
[[nodiscard]] std::vector<std::string> readPageFiles(const std::string& jobFile, int pageCount);

// The job's PDF: the job description file's drive, folder and base name with ".pdf".
[[nodiscard]] std::string jobPdfPath(const std::string& jobFile);

} // namespace engine
