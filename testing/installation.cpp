// Installing and removing the product in the test prefix with the built installer, silently.
#include "testing/installation.h"

#include <shlobj.h>

#include <algorithm>
#include <array>
#include <cstdio>

#include "platform/scoped.h"
#include "testing/program.h"
#include "testing/temp_folder.h"
#include "testing/unix_command.h"

namespace testing_support {

namespace {

using Clock = std::chrono::steady_clock;

void dismissBoxes(std::vector<automation::MessageBoxInfo>& seen) {
    for (auto& box : automation::messageBoxes()) {
        (void)automation::answerMessageBox(box, automation::dismissingButton(box), automation::kMessageLimit);
        seen.push_back(std::move(box));
    }
}

std::string processImageFolder(HANDLE process) {
    std::array<char, MAX_PATH> path{};
    DWORD length = static_cast<DWORD>(path.size());
    if (!::QueryFullProcessImageNameA(process, 0, path.data(), &length)) {
        return {};
    }
    const std::string image(path.data(), length);
    const size_t slash = image.find_last_of('\\');
    return slash == std::string::npos ? std::string() : image.substr(0, slash);
}

// Waits for the copy of the uninstaller, dismissing (and recording) any box meanwhile. Windows would
// remove the copy's folder at the next restart; the test prefix is never restarted, so it goes here.
bool waitForUninstallerCopy(HANDLE starter, Clock::time_point end,
                            std::vector<automation::MessageBoxInfo>& boxes) {
    bool ended = true;
    for (const DWORD id : automation::childProcesses(starter)) {
        platform::ScopedHandle copy(
            ::OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, id));
        if (!copy) {
            continue; // ended already
        }
        const std::string folder = processImageFolder(copy.get());
        while (::WaitForSingleObject(copy.get(), 50) == WAIT_TIMEOUT) {
            dismissBoxes(boxes);
            if (Clock::now() >= end) {
                ::TerminateProcess(copy.get(), 1);
                ended = false;
                break;
            }
        }
        if (ended && folder.find("~nsu") != std::string::npos) {
            removeTree(folder);
        }
    }
    return ended;
}

std::optional<std::string> queryValue(const std::string& key, const std::string& value, DWORD wantedType) {
    platform::ScopedRegKey opened;
    if (::RegOpenKeyExA(HKEY_LOCAL_MACHINE, key.c_str(), 0, KEY_READ | KEY_WOW64_64KEY, opened.receive()) !=
        ERROR_SUCCESS) {
        return std::nullopt;
    }
    DWORD type = 0;
    DWORD size = 0;
    if (::RegQueryValueExA(opened.get(), value.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS ||
        type != wantedType) {
        return std::nullopt;
    }
    std::string data(size, '\0');
    if (::RegQueryValueExA(opened.get(), value.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(data.data()),
                           &size) != ERROR_SUCCESS) {
        return std::nullopt;
    }
    data.resize(size);
    return data;
}

SetupRun runUninstallerOnce(const std::string& folder, std::chrono::milliseconds limit) {
    SetupRun run;
    const auto end = Clock::now() + limit;
    automation::Program starter;
    if (!starter.start("\"" + folder + "\\Uninstall.exe\" /S")) {
        return run;
    }
    run.ended = starter.waitForExit(limit);
    run.exitCode = starter.exitCode();
    run.boxes = starter.boxes();
    if (run.ended) {
        run.ended = waitForUninstallerCopy(starter.handle(), end, run.boxes);
    } else {
        for (const DWORD id : automation::childProcesses(starter.handle())) {
            const platform::ScopedHandle copy(::OpenProcess(PROCESS_TERMINATE, FALSE, id));
            if (copy) {
                ::TerminateProcess(copy.get(), 1);
            }
        }
    }
    return run;
}

} // namespace

std::string builtProgramsFolder() {
    return buildTree() + "\\bin";
}

std::string setupProgram() {
    return builtProgramsFolder() + "\\TandoraSetup.exe";
}

std::string shellFolder(int csidl) {
    std::array<char, MAX_PATH> folder{};
    if (FAILED(::SHGetFolderPathA(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, folder.data()))) {
        return {};
    }
    return folder.data();
}

std::string userSettingsFolder() {
    const std::string folder = shellFolder(CSIDL_APPDATA) + "\\Tandora";
    createFolders(folder);
    return folder;
}

std::string defaultInstallFolder() {
    const std::string programFiles = shellFolder(CSIDL_PROGRAM_FILES);
    return programFiles.empty() ? std::string() : programFiles + "\\Tandora";
}

SetupRun runSetup(const std::string& folder, std::chrono::milliseconds limit) {
    SetupRun run;
    // Appended piece by piece: gcc 12 warns falsely (-Wrestrict) about "literal" + std::string here.
    std::string command = "\"";
    command.append(setupProgram()).append("\" /S");
    if (!folder.empty()) {
        // The installer takes the rest of the command line as the folder, blanks included, unquoted.
        command += " /D=" + folder;
    }
    automation::Program setup;
    if (!setup.start(command)) {
        return run;
    }
    run.ended = setup.waitForExit(limit);
    run.exitCode = setup.exitCode();
    run.boxes = setup.boxes();
    return run;
}

SetupRun runUninstaller(const std::string& folder, std::chrono::milliseconds limit) {
    SetupRun run = runUninstallerOnce(folder, limit);
    // Wine now and then loses a new process while it sets it up, and the program that started it then
    // waits in CreateProcess for good. A second run tells that apart from an uninstaller that hangs.
    if (!run.ended && fileExists(folder + "\\Uninstall.exe")) {
        std::fprintf(stderr, "Uninstall.exe /S did not end in time; it runs once more\n");
        SetupRun again = runUninstallerOnce(folder, limit);
        again.boxes.insert(again.boxes.begin(), run.boxes.begin(), run.boxes.end());
        return again;
    }
    return run;
}

void removeAnyInstallation() {
    const auto folder = machineText(kProductKey, "Installation Directory");
    for (const std::string& candidate : {folder.value_or(""), defaultInstallFolder()}) {
        if (candidate.empty()) {
            continue;
        }
        if (fileExists(candidate + "\\Uninstall.exe")) {
            (void)runUninstaller(candidate);
        }
        // Jobs left waiting survive an uninstallation, and a waiting job changes what the installer
        // finds and what the engine does with the next job.
        removeTree(candidate);
    }
}

std::optional<std::string> machineText(const std::string& key, const std::string& value) {
    auto data = queryValue(key, value, REG_SZ);
    if (data && !data->empty() && data->back() == '\0') {
        data->pop_back();
    }
    return data;
}

std::optional<DWORD> machineNumber(const std::string& key, const std::string& value) {
    const auto data = queryValue(key, value, REG_DWORD);
    if (!data || data->size() != sizeof(DWORD)) {
        return std::nullopt;
    }
    DWORD number = 0;
    std::copy(data->begin(), data->end(), reinterpret_cast<char*>(&number));
    return number;
}

bool machineKeyExists(const std::string& key) {
    platform::ScopedRegKey opened;
    return ::RegOpenKeyExA(HKEY_LOCAL_MACHINE, key.c_str(), 0, KEY_READ | KEY_WOW64_64KEY,
                           opened.receive()) == ERROR_SUCCESS;
}

} // namespace testing_support
