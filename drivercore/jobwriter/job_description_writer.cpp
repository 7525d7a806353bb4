// Writing the job description file through the private-profile functions.
#include "drivercore/jobwriter/job_description_writer.h"

#include <windows.h>

namespace drivercore {

namespace {

bool write(const std::string& path, const char* section, const std::string& key, const std::string& value) {
    return ::WritePrivateProfileStringA(section, key.c_str(), value.c_str(), path.c_str()) != FALSE;
}

// The name in the ANSI code page, where a character without a form there becomes "?" (never a
// look-alike); an INI value is one line, so control characters become blanks.
std::string oneLine(const std::wstring& text) {
    std::string value;
    if (!text.empty()) {
        const int size = static_cast<int>(text.size());
        const int length =
            ::WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text.data(), size, nullptr, 0, "?", nullptr);
        value.resize(static_cast<size_t>(length > 0 ? length : 0));
        ::WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text.data(), size, value.data(), length, "?",
                              nullptr);
    }
    for (char& c : value) {
        if (static_cast<unsigned char>(c) < 0x20) {
            c = ' ';
        }
    }
    return value;
}

} // namespace

bool writeJobDescription(const std::string& path, const JobDescription& job) {
    const Paper& paper = job.paper;
    bool written = write(path, "Document", "Name", oneLine(job.documentName)) &&
                   write(path, "Document", "PaperSize", std::to_string(paper.code)) &&
                   write(path, "Document", "PaperSizeName", paper.formName) &&
                   write(path, "Document", "PaperWidth", std::to_string(paper.width)) &&
                   write(path, "Document", "PaperLength", std::to_string(paper.length)) &&
                   write(path, "Document", "Copies", std::to_string(job.copies)) &&
                   write(path, "EMF", "Count", std::to_string(job.pageFiles.size()));
    for (size_t i = 0; written && i < job.pageFiles.size(); ++i) {
        written = write(path, "EMF", "File" + std::to_string(i), job.pageFiles[i]);
    }
    // The private-profile functions may cache a file; flush it before the file is renamed.
    ::WritePrivateProfileStringA(nullptr, nullptr, nullptr, path.c_str());
    return written;
}

} // namespace drivercore
