// The engine's one argument: the job description file's path, in the ANSI bytes of the run's locale.
#pragma once

#include <optional>
#include <string>

#include "platform/shell.h"

namespace engine {

// Splits the command line by the system's rules and converts the argument with wcstombs (the locale
// that the run chose at its start). Nothing when there is not exactly one argument after the program
// name, or when the argument has no ANSI form or does not fit the 260-byte path buffer.
[[nodiscard]] std::optional<std::string> jobFileArgument(platform::Shell& shell);

} // namespace engine
