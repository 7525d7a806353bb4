// A Windows program started by a test or script, awaited within a limit, its message boxes answered.
#include "testing/program.h"

#include <array>
#include <fstream>
#include <sstream>

namespace automation {

// GetModuleFileNameA with a null module gives the running program's path, which is cut at its last
// backslash: "C:\b\bin\tests.exe" gives "C:\b\bin". Without a backslash, npos makes substr return
// the whole path.
std::string programFolder() {
    std::array<char, MAX_PATH> path{};
    const DWORD length = ::GetModuleFileNameA(nullptr, path.data(), static_cast<DWORD>(path.size()));
    const std::string self(path.data(), length);
    return self.substr(0, self.find_last_of('\\'));
}

// The path is quoted so that spaces in the folder survive CreateProcess's parsing:
// ("TandoraSetup.exe", "/S") gives "\"C:\b\bin\TandoraSetup.exe\" /S".
std::string siblingCommand(const std::string& program, const std::string& arguments) {
    std::string command = "\"";
    command.append(programFolder()).append("\\").append(program).append("\"");
    return arguments.empty() ? command : command.append(" ").append(arguments);
}

// The program is killed first so that it no longer writes to the output file when that file is
// deleted.
Program::~Program() {
    kill();
    if (!outputFile_.empty()) {
        ::DeleteFileA(outputFile_.c_str());
    }
}

// GetTempFileNameA creates a uniquely named file, which is then reopened with CREATE_ALWAYS.
// Standard output and error share the one handle, and standard input is this process's own. The
// local ScopedFile closes this side's copy on return, while the child keeps its inherited one.
bool Program::start(const std::string& commandLine, bool captureOutput, const std::string& currentDirectory) {
    STARTUPINFOA startup{};
    startup.cb = sizeof(startup);
    platform::ScopedFile output;
    if (captureOutput) {
        std::array<char, MAX_PATH> folder{};
        std::array<char, MAX_PATH> file{};
        if (::GetTempPathA(static_cast<DWORD>(folder.size()), folder.data()) == 0 ||
            ::GetTempFileNameA(folder.data(), "tnd", 0, file.data()) == 0) {
            return false;
        }
        outputFile_ = file.data();
        // The handle must be inheritable, because bInheritHandles passes only inheritable handles
        // to the child. Inheritance is turned on only when output is captured.
        SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
        output.reset(::CreateFileA(outputFile_.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                   &inheritable, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!output) {
            return false;
        }
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = ::GetStdHandle(STD_INPUT_HANDLE);
        startup.hStdOutput = output.get();
        startup.hStdError = output.get();
    }
    // CreateProcessA may write into its command-line buffer, hence the copy.
    std::string mutableLine = commandLine;
    PROCESS_INFORMATION information{};
    if (!::CreateProcessA(nullptr, mutableLine.data(), nullptr, nullptr, captureOutput ? TRUE : FALSE, 0,
                          nullptr, currentDirectory.empty() ? nullptr : currentDirectory.c_str(), &startup,
                          &information)) {
        return false;
    }
    ::CloseHandle(information.hThread);
    process_.reset(information.hProcess);
    processId_ = information.dwProcessId;
    return true;
}

// The rights granted allow waiting, reading the exit code and kill(). A process that cannot be
// opened or has already ended leaves the current one untouched and returns false.
bool Program::attach(DWORD processId) {
    platform::ScopedHandle process(
        ::OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION | PROCESS_TERMINATE, FALSE, processId));
    if (!process || ::WaitForSingleObject(process.get(), 0) != WAIT_TIMEOUT) {
        return false;
    }
    process_ = std::move(process);
    processId_ = processId;
    return true;
}

bool Program::running() const {
    return process_ && ::WaitForSingleObject(process_.get(), 0) == WAIT_TIMEOUT;
}

// Polls in 50 ms waits, and each wait that times out is followed by one pass over the program's
// open boxes. The limit is checked only after that pass, so a zero limit still waits 50 ms once. A
// program still running is not killed here.
bool Program::waitForExit(Milliseconds limit, const MessageBoxAnswer& answer) {
    if (!process_) {
        return false;
    }
    const auto end = std::chrono::steady_clock::now() + limit;
    while (::WaitForSingleObject(process_.get(), 50) == WAIT_TIMEOUT) {
        for (const MessageBoxInfo& box : messageBoxes(processId_)) {
            boxes_.push_back(box);
            const int button = answer ? answer(box) : dismissingButton(box);
            (void)answerMessageBox(box, button, kMessageLimit);
        }
        if (std::chrono::steady_clock::now() >= end) {
            return false;
        }
    }
    return true;
}

DWORD Program::exitCode() const {
    DWORD code = STILL_ACTIVE;
    // Without a process, STILL_ACTIVE is returned, just as for one still running.
    if (process_) {
        ::GetExitCodeProcess(process_.get(), &code);
    }
    return code;
}

// When output was not captured, the file name is empty, the stream fails to open, and the result
// is an empty string.
std::string Program::output() const {
    std::ifstream file(outputFile_, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The wait after TerminateProcess is bounded by kMessageLimit, so kill() returns even if the
// process is slow to go.
void Program::kill() {
    if (running()) {
        ::TerminateProcess(process_.get(), 1);
        ::WaitForSingleObject(process_.get(), static_cast<DWORD>(kMessageLimit.count()));
    }
}

} // namespace automation
