// The engine's one argument: the job description file's path, in the ANSI bytes of the run's locale.
#include "engine/command_line.h"

#include <windows.h>

#include <cstdlib>
#include <vector>

#include "platform/scoped.h"
#include "settings/settings_keys.h"

namespace engine {

namespace {
struct ArgumentListTraits {
    using Value = LPWSTR*;
    static Value invalid() { return nullptr; }
    void close(Value value) const { ::LocalFree(value); }
};
} // namespace

std::optional<std::string> jobFileArgument(platform::Shell& shell) {
    int count = 0;
    const platform::Scoped<ArgumentListTraits> arguments(
        shell.CommandLineToArgvW(shell.GetCommandLineW(), &count));
    if (!arguments || count != 2) {
        return std::nullopt;
    }
    const wchar_t* argument = arguments.get()[1];
    // A path cut to the buffer, or with characters replaced, would name another file.
    const size_t length = std::wcstombs(nullptr, argument, 0);
    if (length == static_cast<size_t>(-1) || length > settings::kPathLimit) {
        return std::nullopt;
    }
    std::vector<char> path(length + 1, '\0');
    std::wcstombs(path.data(), argument, path.size());
    return std::string(path.data(), length);
}

} // namespace engine
