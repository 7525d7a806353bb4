// Transfer mode 0: the hook's program started with the path as its one argument, and waited for when
// the hook runs before the job goes on.
#include "drivercore/jobwriter/hook_transfer.h"

#include <optional>

#include "drivercore/jobwriter/job_report.h"
#include "drivercore/jobwriter/post_converter.h"

namespace drivercore {

namespace {

// The text in the ANSI code page, when each of its characters has a form there: a path with a
// character the code page lacks would name another file on the command line.
std::optional<std::string> exactlyAnsi(const std::wstring& text) {
    if (text.empty()) {
        return std::string();
    }
    const int length = static_cast<int>(text.size());
    BOOL lost = FALSE;
    const int size =
        ::WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text.data(), length, nullptr, 0, nullptr, &lost);
    if (size <= 0 || lost) {
        return std::nullopt;
    }
    std::string result(static_cast<size_t>(size), '\0');
    if (::WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text.data(), length, result.data(), size, nullptr,
                              &lost) != size ||
        lost) {
        return std::nullopt;
    }
    return result;
}

// What the user should know about the end of a program the job waits for; empty when it ended well.
std::string endOf(const HookCall& call, const std::string& program, HANDLE process,
                  platform::System& system) {
    const std::string who = "the " + call.name + " " + program;
    const DWORD waited = system.WaitForSingleObject(process, call.timeout);
    if (waited == WAIT_TIMEOUT) {
        return who + " did not end within " + std::to_string(call.timeout) +
               " ms; the job went on and the program still runs";
    }
    if (waited != WAIT_OBJECT_0) {
        return "cannot wait for " + who + ": " + errorReason(system, ::GetLastError()) + "; the job went on";
    }
    DWORD code = 0;
    if (::GetExitCodeProcess(process, &code) && code != 0) {
        return who + " ended with code " + std::to_string(code) + "; the job went on";
    }
    return {};
}

} // namespace

HookOutcome deliverOnCommandLine(const HookCall& call, const std::wstring& path, platform::System& system) {
    const std::string program = hookProgram(call);
    if (program.empty()) {
        return hookFailed(call, "the " + call.name + " has no Executable File");
    }
    const auto argument = exactlyAnsi(path);
    if (!argument) {
        return hookFailed(call, "the path for the " + call.name + " has characters that the ANSI code page " +
                                    std::to_string(::GetACP()) + " lacks, so it cannot go on a command line");
    }
    const std::string commandLine = postConverterCommandLine(program, *argument);
    platform::ScopedSystemHandle process;
    if (const DWORD error = startProgram(system, program, commandLine, call.waitForEnd ? &process : nullptr);
        error != ERROR_SUCCESS) {
        return hookFailed(call, "cannot start the " + call.name + " " + program + ": " +
                                    errorReason(system, error));
    }
    HookOutcome outcome = hookDelivered(
        call.waitForEnd && process ? endOf(call, program, process.get(), system) : std::string());
    outcome.commandLine = commandLine;
    return outcome;
}

} // namespace drivercore
