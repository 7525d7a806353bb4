// How a delivered PDF is named: from the document name, from the time of delivery, and numbered.
#include "engine/pdf_name.h"

#include <array>
#include <cstdio>

#include "engine/job_description.h"

namespace engine {

namespace {
constexpr char kPdfExtension[] = ".pdf";
} // namespace

std::string sameNameBase(const std::string& documentName, UINT codePage) {
    // A colon ends a drive ("C:report.docx") or would open an alternate data stream of another file
    // ("report:x"), so it separates like a backslash or a slash. In code page 932 the second byte of a
    // character such as "表" is 0x5C, a backslash: such bytes are skipped, not taken for separators.
    size_t start = 0;
    size_t dot = std::string::npos;
    for (size_t i = 0; i < documentName.size(); ++i) {
        const char c = documentName[i];
        if (::IsDBCSLeadByteEx(codePage, static_cast<BYTE>(c)) && i + 1 < documentName.size()) {
            ++i;
        } else if (c == '\\' || c == '/' || c == ':') {
            start = i + 1;
            dot = std::string::npos;
        } else if (c == '.') {
            dot = i;
        }
    }
    std::string name = documentName.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
    // A name made only of an extension or a folder ("dir\", ".docx") would give the nameless file ".pdf".
    return name.empty() ? std::string(kNoDocumentName) : name;
}

std::string dateTimeBase(const std::tm& localTime) {
    std::array<char, 32> digits{};
    std::snprintf(digits.data(), digits.size(), "%04d%02d%02d%02d%02d%02d", localTime.tm_year + 1900,
                  localTime.tm_mon + 1, localTime.tm_mday, localTime.tm_hour, localTime.tm_min,
                  localTime.tm_sec);
    return digits.data();
}

std::string pdfDestination(const std::string& folder, const std::string& base) {
    return folder + "\\" + base + kPdfExtension;
}

std::string numberedPdfDestination(const std::string& folder, const std::string& base, int number) {
    return folder + "\\" + base + "(" + std::to_string(number) + ")" + kPdfExtension;
}

} // namespace engine
