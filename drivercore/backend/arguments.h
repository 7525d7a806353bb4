// The command line CUPS starts a backend with: job id, user, title, copies, options and, for a job
// of one file, that file (otherwise the job comes on standard input).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace backend {

inline constexpr int kMaximumCopies = 9999;
// The job description file keeps up to 259 bytes of the name; a title is cut to whole characters.
inline constexpr size_t kMaximumTitleBytes = 255;

struct JobArguments {
    std::string jobId;
    std::string user;
    std::string title; // one line of valid UTF-8, see cleanTitle
    int copies = 1;
    std::string options;
    std::string file; // empty: standard input
};

// argv of a job (6 or 7 entries); nothing, with the reason, for anything else.
[[nodiscard]] std::optional<JobArguments> parseArguments(int argc, const char* const* argv,
                                                         std::string& error);

// The title as the job description file can hold it: control characters become blanks, bytes that
// are not UTF-8 become "?", and it is cut to at most kMaximumTitleBytes without splitting a character.
[[nodiscard]] std::string cleanTitle(std::string_view title);

} // namespace backend
