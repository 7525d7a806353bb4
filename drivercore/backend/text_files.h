// Small file helpers of the backend: a whole file, the first line of a tool's message, and the copy
// of the job that CUPS hands over.
#pragma once

#include <string>

namespace backend {

// The whole file; empty when it cannot be read.
[[nodiscard]] std::string readFile(const std::string& path);

// The first line that says something (not blank), at most 200 bytes, for a job's state message.
[[nodiscard]] std::string firstLine(const std::string& text);

// Copies everything readable from the descriptor into a new file: false with the reason (a full disk
// says so) when it cannot be read or written.
[[nodiscard]] bool copyToFile(int input, const std::string& path, std::string& reason);

} // namespace backend
