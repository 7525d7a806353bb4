// How a delivered PDF is named: from the document name, from the time of delivery, and numbered.
#include "engine/pdf_name.h"

#include <array>
#include <cctype>
#include <cstdio>
#include <cstring>

#include "engine/job_description.h"
#include "platform/text.h"

namespace engine {

namespace {

constexpr char kPdfExtension[] = ".pdf";
// The longest path the ANSI file functions take (MAX_PATH less its terminating zero).
constexpr size_t kLongestPath = MAX_PATH - 1;

bool forbiddenInFileName(char c) {
    return static_cast<unsigned char>(c) < 0x20 || std::strchr("<>\"|?*", c) != nullptr;
}

// CON, PRN, AUX, NUL, COM1 ... COM9, LPT1 ... LPT9: Windows takes "CON.pdf" (whatever follows the
// first full stop) for the device, not for a file in the folder.
bool namesDevice(const std::string& name) {
    std::string stem = name.substr(0, name.find('.'));
    while (!stem.empty() && stem.back() == ' ') {
        stem.pop_back();
    }
    for (char& c : stem) {
        c = char(std::toupper(static_cast<unsigned char>(c)));
    }
    if (stem == "CON" || stem == "PRN" || stem == "AUX" || stem == "NUL") {
        return true;
    }
    return stem.size() == 4 && (stem.rfind("COM", 0) == 0 || stem.rfind("LPT", 0) == 0) && stem[3] >= '1' &&
           stem[3] <= '9';
}

// A title such as "Sales | Q3?" or "CON" still gives a file: characters that no file name may hold
// become underscores and a device name gets an underscore in front. Without this the move fails and
// the PDF never reaches the folder.
std::string usableFileName(std::string name, UINT codePage) {
    for (size_t i = 0; i < name.size(); ++i) {
        if (platform::isLeadByte(codePage, name[i]) && i + 1 < name.size()) {
            ++i;
        } else if (forbiddenInFileName(name[i])) {
            name[i] = '_';
        }
    }
    if (namesDevice(name)) {
        name.insert(name.begin(), '_');
    }
    return name;
}

// The base cut, never inside a double-byte character, so that the whole destination fits the ANSI
// file functions: a document name of some hundred characters would otherwise keep its PDF from
// arriving at all. A folder that leaves no room keeps the base whole (that move fails as it would).
std::string fittedBase(const std::string& folder, const std::string& base, size_t suffixLength,
                       UINT codePage) {
    const size_t fixed = folder.size() + 1 + suffixLength + std::strlen(kPdfExtension);
    if (fixed + base.size() <= kLongestPath || fixed >= kLongestPath) {
        return base;
    }
    return platform::cutWholeCharacters(base, kLongestPath - fixed, codePage);
}

} // namespace

std::string sameNameBase(const std::string& documentName, UINT codePage) {
    // A colon ends a drive ("C:report.docx") or would open an alternate data stream of another file
    // ("report:x"), so it separates like a backslash or a slash. In code page 932 the second byte of a
    // character such as "表" is 0x5C, a backslash: such bytes are skipped, not taken for separators.
    size_t start = 0;
    size_t dot = std::string::npos;
    for (size_t i = 0; i < documentName.size(); ++i) {
        const char c = documentName[i];
        if (platform::isLeadByte(codePage, c) && i + 1 < documentName.size()) {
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
    return name.empty() ? std::string(kNoDocumentName) : usableFileName(name, codePage);
}

std::string dateTimeBase(const std::tm& localTime) {
    std::array<char, 32> digits{};
    std::snprintf(digits.data(), digits.size(), "%04d%02d%02d%02d%02d%02d", localTime.tm_year + 1900,
                  localTime.tm_mon + 1, localTime.tm_mday, localTime.tm_hour, localTime.tm_min,
                  localTime.tm_sec);
    return digits.data();
}

std::string pdfDestination(const std::string& folder, const std::string& base, UINT codePage) {
    return folder + "\\" + fittedBase(folder, base, 0, codePage) + kPdfExtension;
}

std::string numberedPdfDestination(const std::string& folder, const std::string& base, int number,
                                   UINT codePage) {
    std::string suffix = "(";
    suffix.append(std::to_string(number)).append(")");
    return folder + "\\" + fittedBase(folder, base, suffix.size(), codePage) + suffix + kPdfExtension;
}

} // namespace engine
