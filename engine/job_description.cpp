// The job description file that the virtual printer leaves for each job: its keys, defaults and limits.
#include "engine/job_description.h"

#include <algorithm>

#include "settings/profile.h"

namespace engine {

namespace {
// Section names in the job description file.
constexpr char kDocument[] = "Document";
constexpr char kEmf[] = "EMF";
} // namespace

JobHeader readJobHeader(const std::string& jobFile) {
    JobHeader header;
    // The document name is read to at most 259 characters. A missing or empty name becomes "None
    // name".
    header.documentName = settings::readString(jobFile, kDocument, "Name", "", kDocumentNameLimit);
    if (header.documentName.empty()) {
        header.documentName = kNoDocumentName;
    }
    // A negative count announces no page: playing it would print an empty document on every printer
    // and log it as done.
    header.pageCount = std::max(0, settings::readInt(jobFile, kEmf, "Count", 0));
    // The paper code defaults to 0 here but to 9 in readJobPaper.
    header.paperCode = settings::readInt(jobFile, kDocument, "PaperSize", 0);
    return header;
}

JobPaper readJobPaper(const std::string& jobFile) {
    JobPaper paper;
    // The form name is read to 63 characters, then cut to 31 so it fits dmFormName with its
    // terminating zero.
    paper.formName = settings::readString(jobFile, kDocument, "PaperSizeName", "A4", kPaperSizeNameRead);
    if (paper.formName.size() > kFormNameLimit) {
        paper.formName.resize(kFormNameLimit);
    }
    paper.paperWidth = settings::readInt(jobFile, kDocument, "PaperWidth", 0);
    paper.paperLength = settings::readInt(jobFile, kDocument, "PaperLength", 0);
    paper.paperCode = settings::readInt(jobFile, kDocument, "PaperSize", 9);
    paper.copies = settings::readInt(jobFile, kDocument, "Copies", 1);
    return paper;
}

std::string readPageFile(const std::string& jobFile, int pageIndex) {
    // The key for a page is "File" plus its index: index 0 gives "File0".
    const std::string key = "File" + std::to_string(pageIndex);
    return settings::readString(jobFile, kEmf, key.c_str(), "", kPageFileLimit);
}

std::vector<std::string> readPageFiles(const std::string& jobFile, int pageCount) {
    std::vector<std::string> pageFiles;
    // Stops at the first empty entry: Count=5 with only File0 and File1 set gives two paths.
    for (int pageIndex = 0; pageIndex < pageCount; ++pageIndex) {
        std::string path = readPageFile(jobFile, pageIndex);
        if (path.empty()) {
            break;
        }
        pageFiles.push_back(std::move(path));
    }
    return pageFiles;
}

std::string jobPdfPath(const std::string& jobFile) {
    // A dot counts as the extension's only when it follows the last separator ('\\', '/' or ':').
    // "C:\spool\job.ini" becomes "C:\spool\job.pdf", while "C:\a.b\job" becomes "C:\a.b\job.pdf".
    const size_t separator = jobFile.find_last_of("\\/:");
    const size_t dot = jobFile.find_last_of('.');
    const bool hasExtension = dot != std::string::npos && (separator == std::string::npos || dot > separator);
    return (hasExtension ? jobFile.substr(0, dot) : jobFile) + ".pdf";
}

} // namespace engine
