// Small file reading helpers of the backend: a whole file, and the first line of a tool's message.
#pragma once

#include <string>

namespace backend {

// The whole file; empty when it cannot be read.
[[nodiscard]] std::string readFile(const std::string& path);

// The first line that says something (not blank), at most 200 bytes, for a job's state message.
[[nodiscard]] std::string firstLine(const std::string& text);

} // namespace backend
