// Small file helpers of the backend: a whole file, its lines, the first line of a tool's message, and the
// copy of the job that CUPS hands over.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace backend {

// The whole file; empty when it cannot be read.
[[nodiscard]] std::string readFile(const std::string& path);

// The lines of the text, each without its line feed and a carriage return before it (a writer that
// ends its lines the Windows way); a last line feed starts no further line.
[[nodiscard]] std::vector<std::string_view> linesOf(std::string_view text);

// The first line that says something (not blank), at most 200 bytes, for a job's state message.
[[nodiscard]] std::string firstLine(const std::string& text);

// Copies everything readable from the descriptor into a new file: false with the reason (a full disk
// says so) when it cannot be read or written.
[[nodiscard]] bool copyToFile(int input, const std::string& path, std::string& reason);

} // namespace backend
