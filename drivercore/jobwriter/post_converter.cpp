// Starting a program of the driver settings without waiting for it.
#include "drivercore/jobwriter/post_converter.h"

#include <utility>

#include "platform/process_start.h"

namespace drivercore {

std::string postConverterCommandLine(const std::string& program, const std::string& jobFile) {
    const bool quote = jobFile.find_first_of(" \t") != std::string::npos;
    return "\"" + program + "\" " + (quote ? "\"" + jobFile + "\"" : jobFile);
}

DWORD startProgram(platform::System& system, const std::string& program, std::string commandLine,
                   platform::ScopedSystemHandle* process) {
    // The program's own folder is its current folder, as when it is started from its shortcut.
    const size_t separator = program.find_last_of("\\/");
    const std::string folder = separator == std::string::npos ? std::string() : program.substr(0, separator);
    STARTUPINFOA startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION started{};
    // A start that Wine lost never ran the program, so starting it again cannot run the job twice.
    if (!platform::startProgramKeepingLostStarts(
            system, commandLine.data(), folder.empty() ? nullptr : folder.c_str(), startup, started)) {
        return ::GetLastError();
    }
    platform::ScopedSystemHandle processHandle(started.hProcess, platform::SystemHandleTraits{&system});
    const platform::ScopedSystemHandle threadHandle(started.hThread, platform::SystemHandleTraits{&system});
    if (process != nullptr) {
        *process = std::move(processHandle);
    }
    return ERROR_SUCCESS;
}

} // namespace drivercore
