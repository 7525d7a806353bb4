// The three ways a hook's application receives the path, and what they share: the hook's settings,
// its name in notes, its time-out and what becomes of the job when the hook fails.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "drivercore/jobwriter/hooks.h"
#include "driverui/driver_settings.h"
#include "platform/system.h"

namespace drivercore {

struct HookCall {
    std::string name; // "pre-converter", as notes name the hook
    const lumo::ApplicationSettings& settings;
    DWORD timeout;           // milliseconds, the default already put in for 0
    bool waitForEnd;         // command line mode: wait (at most `timeout`) for the program's end
    std::string consequence; // what a failure means for the job, the end of its note
};

// The time-out when "Timeout" is 0.
inline constexpr DWORD kDefaultHookTimeout = 60000;
// The longest a job waits at each step of a hook, whatever "Timeout" says (the page takes nine digits,
// days): the CUPS backend's bound on the job writer allows for this much, twice a hook.
inline constexpr DWORD kLongestHookTimeout = 300000;
// How often a window or pipe that is not there yet is looked for again.
inline constexpr DWORD kHookPollInterval = 100;

// Transfer mode 0: the program started with the path as its one argument.
[[nodiscard]] HookOutcome deliverOnCommandLine(const HookCall& call, const std::wstring& path,
                                               platform::System& system);
// Transfer mode 1: a WM_COPYDATA message with the path to the window of "Window Class"/"Window Title".
[[nodiscard]] HookOutcome deliverByCopyData(const HookCall& call, const std::wstring& path,
                                            platform::System& system);
// Transfer mode 3: the path written as one message into the pipe "Pipe Name".
[[nodiscard]] HookOutcome deliverByPipe(const HookCall& call, const std::wstring& path,
                                        platform::System& system);

// Shared by the three.

// The expanded "Executable File" in the ANSI code page, as it goes on a command line.
[[nodiscard]] std::string hookProgram(const HookCall& call);
[[nodiscard]] HookOutcome hookDelivered(std::string note = {});
// Failed, with `why` and the call's consequence as the note.
[[nodiscard]] HookOutcome hookFailed(const HookCall& call, const std::string& why);
// Starts the hook's program without an argument (an application that then opens its window or pipe);
// the failure's note, or nothing when it started.
[[nodiscard]] std::optional<HookOutcome> startHookApplication(const HookCall& call, platform::System& system);
// The path with its terminating zero as UTF-16 bytes: what the message modes carry.
[[nodiscard]] std::string pathBytes(const std::wstring& path);

// A point in time `milliseconds` from now, and what is left of the time until it.
class HookDeadline {
public:
    explicit HookDeadline(DWORD milliseconds) : end_(::GetTickCount64() + milliseconds) {}
    [[nodiscard]] bool passed() const { return ::GetTickCount64() >= end_; }
    [[nodiscard]] DWORD remaining() const {
        const ULONGLONG now = ::GetTickCount64();
        return now >= end_ ? 0 : static_cast<DWORD>(end_ - now);
    }

private:
    ULONGLONG end_;
};

} // namespace drivercore
