// Reading the backend's command line.
#include "drivercore/backend/arguments.h"

#include <cstdlib>

namespace backend {

namespace {

// The length of the UTF-8 character at text[i], or 0 when the bytes there are not one.
size_t characterLength(std::string_view text, size_t i) {
    // The lead byte sets the length: below 0x80 gives 1, 110xxxxx gives 2, 1110xxxx gives 3 and
    // 11110xxx gives 4. Anything else, such as a continuation byte, gives 0. For example, 0xC3 >>
    // 5 is 6, so its length is 2.
    const auto byte = static_cast<unsigned char>(text[i]);
    const size_t length = byte < 0x80         ? 1
                          : (byte >> 5) == 6  ? 2
                          : (byte >> 4) == 14 ? 3
                          : (byte >> 3) == 30 ? 4
                                              : 0;
    // A sequence cut short by the end of the text is not a character.
    if (length == 0 || i + length > text.size()) {
        return 0;
    }
    // Every byte after the lead byte must have the form 10xxxxxx.
    for (size_t k = 1; k < length; ++k) {
        if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) {
            return 0;
        }
    }
    return length;
}

} // namespace

// An invalid byte becomes "?" and advances by one byte. Control bytes below 0x20 and 0x7F become a
// space. Whole characters are copied until the next one would exceed kMaximumTitleBytes, so a
// character is never split.
std::string cleanTitle(std::string_view title) {
    std::string clean;
    for (size_t i = 0; i < title.size();) {
        const size_t length = characterLength(title, i);
        const std::string character = length == 0 ? std::string("?")
                                      : static_cast<unsigned char>(title[i]) < 0x20 || title[i] == 0x7F
                                          ? std::string(" ")
                                          : std::string(title.substr(i, length));
        // Stopping here, rather than skipping, means the title ends at the first character that
        // does not fit.
        if (clean.size() + character.size() > kMaximumTitleBytes) {
            break;
        }
        clean += character;
        i += length == 0 ? 1 : length;
    }
    return clean;
}

// Expects argv as job-id, user, title, copies, options and an optional file. Checks run in this
// order: argument count, copies, job id, then user. The first failure sets error and returns
// nullopt.
std::optional<JobArguments> parseArguments(int argc, const char* const* argv, std::string& error) {
    if (argc != 6 && argc != 7) {
        error = "usage: tandora job-id user title copies options [file]";
        return std::nullopt;
    }
    JobArguments arguments;
    arguments.jobId = argv[1];
    arguments.user = argv[2];
    arguments.title = cleanTitle(argv[3]);
    arguments.options = argv[5];
    if (argc == 7) {
        arguments.file = argv[6];
    }
    const std::string copies = argv[4];
    char* end = nullptr;
    // *end must be the terminator, so "2x" is rejected; empty text and 0 are rejected too. strtol
    // does accept leading blanks and a sign, so " 3" and "+3" both give 3.
    const long value = std::strtol(copies.c_str(), &end, 10);
    if (copies.empty() || *end != '\0' || value < 1 || value > kMaximumCopies) {
        error = "the number of copies \"" + copies + "\" is not 1 to " + std::to_string(kMaximumCopies);
        return std::nullopt;
    }
    arguments.copies = static_cast<int>(value);
    // Only digits are accepted here, so an empty or signed id is rejected.
    if (arguments.jobId.empty() || arguments.jobId.find_first_not_of("0123456789") != std::string::npos) {
        error = "the job id \"" + arguments.jobId + "\" is not a number";
        return std::nullopt;
    }
    if (arguments.user.empty()) {
        error = "the job names no user";
        return std::nullopt;
    }
    return arguments;
}

} // namespace backend
