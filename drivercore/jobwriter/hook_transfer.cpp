// What the transfer modes of a hook share: its program, its outcomes and the path's bytes.
#include "drivercore/jobwriter/hook_transfer.h"

#include "drivercore/jobwriter/job_report.h"
#include "drivercore/jobwriter/post_converter.h"
#include "platform/text.h"

namespace drivercore {

// Empty when Executable File is empty, which deliverOnCommandLine checks and reports before any
// start.
std::string hookProgram(const HookCall& call) {
    return platform::narrow(call.settings.expandedExecutableFile, CP_ACP);
}

HookOutcome hookDelivered(std::string note) {
    HookOutcome outcome;
    outcome.result = HookOutcome::Result::Delivered;
    outcome.note = std::move(note);
    return outcome;
}

// The note joins the reason and the stage's consequence, for example "no window (title "T") of the
// pre-converter is open; the job went on without it".
HookOutcome hookFailed(const HookCall& call, const std::string& why) {
    HookOutcome outcome;
    outcome.result = HookOutcome::Result::Failed;
    outcome.note = why + "; " + call.consequence;
    return outcome;
}

std::optional<HookOutcome> startHookApplication(const HookCall& call, platform::System& system) {
    const std::string program = hookProgram(call);
    // The command line is only the quoted program, with no argument.
    if (const DWORD error = startProgram(system, program, "\"" + program + "\""); error != ERROR_SUCCESS) {
        return hookFailed(call, "cannot start the " + call.name + " " + program + ": " +
                                    errorReason(system, error));
    }
    return std::nullopt;
}

// Copies the raw UTF-16 code units, zero included, as bytes in the machine's order: L"C:\a" gives
// 10 bytes. The explicit length keeps the embedded zero bytes that a C-string constructor would
// stop at.
std::string pathBytes(const std::wstring& path) {
    const auto* bytes = reinterpret_cast<const char*>(path.c_str());
    return std::string(bytes, (path.size() + 1) * sizeof(wchar_t));
}

} // namespace drivercore
