// Interactive mode: the job is handed to the settings window and waits there until the user prints
// it or discards the waiting jobs.
#include "engine/interactive_handoff.h"

#include <windows.h>

#include <vector>

#include "engine/messages.h"
#include "engine/spool_cleanup.h"
#include "platform/message_box.h"
#include "platform/owned_mutex.h"
#include "platform/process_start.h"
#include "settings/hand_off.h"
#include "settings/locations.h"
#include "settings/profile.h"
#include "settings/settings_keys.h"

namespace engine {

namespace {

constexpr DWORD kWindowStartTime = 2000; // for the window to take the hand-over mutex

[[nodiscard]] bool startSettingsWindow(EngineContext& context, const std::string& installationDirectory) {
    const std::string commandLine = settingsWindowCommandLine(installationDirectory);
    std::vector<char> mutableCommandLine(commandLine.begin(), commandLine.end());
    mutableCommandLine.push_back('\0');
    STARTUPINFOA startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOWNORMAL;
    PROCESS_INFORMATION process{};
    // A start that Wine lost (the window never ran) is tried again rather than leaving the job unprinted.
    if (!platform::startProgramKeepingLostStarts(context.system, mutableCommandLine.data(),
                                                 installationDirectory.c_str(), startup, process)) {
        const std::string error = platform::systemErrorText(context.system, ::GetLastError(),
                                                            MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT));
        context.ui.MessageBoxA(nullptr, error.c_str(), texts::kCaption, MB_ICONINFORMATION);
        return false;
    }
    context.system.CloseHandle(process.hProcess);
    context.system.CloseHandle(process.hThread);
    return true;
}

} // namespace

std::string settingsWindowCommandLine(const std::string& installationDirectory) {
    // Quoted: in a folder such as "C:\Program Files\Tandora" an unquoted line would first try to run
    // C:\Program.exe, and would hand the window the rest of its own path as arguments.
    return "\"" + installationDirectory + "\\" + settings::kSettingsWindowProgram + "\"";
}

HandOff handOffToSettingsWindow(EngineContext& context, const std::string& settingsFile, ClaimedJob& job) {
    const std::string installationDirectory = settings::installationDirectory(context.installationKey);
    if (!startSettingsWindow(context, installationDirectory)) {
        return HandOff::WindowNotStarted;
    }
    context.system.Sleep(kWindowStartTime);
    // The window owns the hand-over mutex until the user prints or discards; a window that has not
    // taken it yet lets the job through at once. The mutex is kept while "Cancel" is read and, when the
    // user discarded, until the spool folder is empty and the flag cleared: a run waiting behind this
    // one then reads the cleared flag, so two runs never empty the folder at once.
    platform::OwnedMutex handOver = platform::OwnedMutex::take(context.system, settings::kHandOverMutexName);
    // The window wrote "Cancel" just before it gave the mutex up; a copy read before the wait is stale.
    settings::forgetCachedCopy(settingsFile);
    if (settings::readInt(settingsFile, settings::section::kPrintJob, settings::key::kCancel,
                          settings::engine_default::kCancel) != 0) {
        (void)spoolCleanup(context, settings::spoolFolder(installationDirectory));
        return HandOff::Discarded;
    }
    // Claimed while the mutex is still this run's: a window closed meanwhile takes the mutex before it
    // deletes the waiting jobs, so it finds this job marked.
    return job.claim() ? HandOff::Print : HandOff::JobGone;
}

} // namespace engine
