// Reading an input file whole: a document, a manifest, a page's bitmap.
#pragma once

#include <optional>
#include <string>

namespace drivercore {

// The file's bytes, or nothing with the last error set (a folder is refused with ERROR_ACCESS_DENIED,
// a file of 2 GB or more with ERROR_FILE_TOO_LARGE).
[[nodiscard]] std::optional<std::string> readWholeFile(const std::wstring& path);

} // namespace drivercore
