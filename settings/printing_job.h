// The mark of a job that an engine run prints: the settings window leaves such a job alone.
#pragma once

#include <string>
#include <string_view>

#include "platform/scoped.h"

namespace settings {

// Marks the job of this job description file (full path, ANSI) as printing, for as long as the handle
// lives (at most as long as the run): a named event of the session, named after the file's name, letter
// case not counting. An invalid handle when the mark cannot be made.
[[nodiscard]] platform::ScopedHandle markJobPrinting(const std::string& jobFile);

// Whether an engine run prints the job of the job description file of this name (no folder).
[[nodiscard]] bool jobIsPrinting(std::wstring_view jobFileName);

} // namespace settings
